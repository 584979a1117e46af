#include "worker/documents/ledger_6201.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "billing/row_reader.h"
#include "panels/selection_filter.h"
#include "platform/office/text_fit.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/documents/document_frame.h"
#include "worker/month/month_data.h"
#include "worker/month/month_groups.h"

namespace tv::worker {
namespace {

constexpr int kLedgerFirstRow = 7;
constexpr int kHeadRow = 5, kHeadNumbersRow = 6;
constexpr int kNameColumn = 2, kNameLastColumn = 5;
constexpr int kOpeningColumn = 6, kFirstKindColumn = 7;
constexpr int kOpeningNumber = 2;  // the opening balance's column number in the head; the name's is 1
// A longer name wraps onto a second row.
constexpr size_t kOneRowName = 35;
// The template's fonts, points: the body, the bold supplier's heading and captions (bold letters a tenth
// wider) and the column numbers.
constexpr double kLedgerFont = 10, kLedgerHeadingFont = 11, kCaptionFont = 11, kNumberFont = 8;
// What is left of an account's second row when its first takes the name's whole height.
constexpr double kSecondRow = 2;

// The last column, the closing balance's: after the kinds' columns, their sum and the payments.
int ClosingColumn(size_t kinds) { return kFirstKindColumn + static_cast<int>(kinds) + 2; }

struct Split {
  double debit = 0, credit = 0;
  void Add(double amount) { os::AddExact(amount < 0 ? credit : debit, amount, 2); }
};

struct Totals {
  Split opening, closing;
  std::vector<double> kinds;
  double charged = 0, paid = 0;
};

void Amount(office::Worksheet& sheet, int row, int col, double amount) {
  sheet.Cells(row, col).HorizontalAlignment(kRight) = os::FormatMoney(amount);
}

// Kind codes in their numeric order ("2" before "10"), a code that is no number after them.
bool KindBefore(const std::string& a, const std::string& b) {
  const std::optional<double> x = ParseDecimal(a), y = ParseDecimal(b);
  if (x && y && *x != *y) return *x < *y;
  if (x.has_value() != y.has_value()) return x.has_value();
  return a < b;
}

// Every kind of the book and every kind charged that the book lacks, in code order.
std::vector<LedgerKind> KindsOfTheSheet(const std::vector<LedgerKind>& book, const std::set<std::string>& charged) {
  std::vector<LedgerKind> kinds = book;
  for (const std::string& kind : charged)
    if (std::none_of(kinds.begin(), kinds.end(), [&](const LedgerKind& k) { return k.id == kind; }))
      kinds.push_back({kind, "вид " + kind});
  std::stable_sort(kinds.begin(), kinds.end(), [](const LedgerKind& a, const LedgerKind& b) { return KindBefore(a.id, b.id); });
  return kinds;
}

// The amount columns' head from column 7 on: a caption per kind, the sum, the payments and the closing
// balance, each with its number below, as the template heads the name and the opening balance.
void WriteHead(office::Worksheet& sheet, const std::vector<LedgerKind>& kinds) {
  std::vector<std::string> captions;
  for (const LedgerKind& k : kinds) captions.push_back("Начислено: " + k.name);
  for (const char* caption : {"Начислено всего", "Оплачено", "Сальдо на конец месяца"}) captions.emplace_back(caption);
  for (size_t i = 0; i < captions.size(); ++i) {
    const int col = kFirstKindColumn + static_cast<int>(i);
    office::Range caption = sheet.Cells(kHeadRow, col);
    caption.Font().Bold(true);
    caption.WrapText(true).HorizontalAlignment(kCentre).VerticalAlignment(kVerticalCentre).Borders().LineStyle(kContinuous);
    caption = captions[i];
    // A kind's long name widens its column to its longest word and grows the head's row to its lines.
    const double widest = office::ColumnCharsFor(office::WidestWord(captions[i], kLedgerFont, true));
    if (widest > caption.ColumnWidth()) caption.ColumnWidth(widest);
    const double needed = office::LinesHeight(office::WrappedLines(captions[i], caption.Width(), kCaptionFont), kCaptionFont);
    if (needed > sheet.RowHeight(kHeadRow)) sheet.SetRowHeight(kHeadRow, needed);
    office::Range n = sheet.Cells(kHeadNumbersRow, col);
    n.Font().Size(kNumberFont);
    n.HorizontalAlignment(kCentre).Borders().LineStyle(kContinuous);
    n = kOpeningNumber + 1 + static_cast<int>(i);
  }
}

void WriteTotals(office::Worksheet& sheet, int t, const Totals& totals) {
  sheet.Range(t, 2, t + 1, 3).MergeCells(true).HorizontalAlignment(kCentre).VerticalAlignment(kVerticalCentre);
  sheet.Cells(t, 2) = "Итого";
  sheet.Range(t, 4, t, 5).MergeCells(true).HorizontalAlignment(kRight);
  sheet.Cells(t, 4) = "Дебет:";
  sheet.Range(t + 1, 4, t + 1, 5).MergeCells(true).HorizontalAlignment(kRight);
  sheet.Cells(t + 1, 4) = "Кредит:";
  Amount(sheet, t, kOpeningColumn, totals.opening.debit);
  Amount(sheet, t + 1, kOpeningColumn, totals.opening.credit);
  std::vector<double> sums = totals.kinds;
  sums.push_back(totals.charged);
  sums.push_back(totals.paid);
  for (size_t i = 0; i < sums.size(); ++i) {
    const int col = kFirstKindColumn + static_cast<int>(i);
    sheet.Range(t, col, t + 1, col).MergeCells(true).HorizontalAlignment(kRight).VerticalAlignment(kVerticalCentre);
    sheet.Cells(t, col) = os::FormatMoney(sums[i]);
  }
  const int closing = ClosingColumn(totals.kinds.size());
  Amount(sheet, t, closing, totals.closing.debit);
  Amount(sheet, t + 1, closing, totals.closing.credit);
}

// The name's block grows to the lines its text takes. A page may break between an account's two rows, so
// the first row takes the whole height and the second is left thin: the name and its amounts stay on the
// page of the first row.
void FitName(office::Worksheet& sheet, int row, bool two_rows, const std::string& name, int last_column) {
  const double width = sheet.Range(row, kNameColumn, row, kNameLastColumn).Width();
  const double needed = office::LinesHeight(office::WrappedLines(name, width, kLedgerFont), kLedgerFont);
  const double have = sheet.RowHeight(row) + (two_rows ? sheet.RowHeight(row + 1) : 0);
  sheet.Cells(row, kNameColumn).WrapText(true).VerticalAlignment(kVerticalTop);
  sheet.Range(row, kOpeningColumn, row, last_column).VerticalAlignment(kVerticalTop);
  if (!two_rows) {
    if (needed > have) sheet.SetRowHeight(row, needed);
    return;
  }
  sheet.SetRowHeight(row, std::max(needed, have) - kSecondRow);
  sheet.SetRowHeight(row + 1, kSecondRow);
}

}  // namespace

std::vector<LedgerKind> LedgerKinds(MemTable& book) {
  std::vector<LedgerKind> kinds;
  auto hold = book.Hold();
  if (!book.Active()) return kinds;
  // Read by record: the screen's book keeps its current row.
  const billing::RowReader rows(book, {"id", "name"});
  for (int rec = 1; rec <= rows.Count(); ++rec)
    kinds.push_back({std::string(text::Trim(rows.Text(rec, 0))), rows.Text(rec, 1)});
  return kinds;
}

void LoadLedgerMonth(sql::Query& q, const data::PeriodCode& month, data::Tables& t) {
  const MonthColumns tables[] = {{"Kart", std::string("ID, UNAME, UNAMEALL, NAME, NPI, ULI, DOMI, KORP, KVI, ") +
                                                          panels::kLegalSelectionColumns},
                                 {"saldo", "ID, SUMMA"},
                                 {"nach", "ID, PR_NACH, SUMMA"},
                                 {"Plat", "ID, SUMMA"}};
  LoadMonthColumns(q, month, t, tables);
}

void FillLedger(office::Worksheet& sheet, data::Tables& month, const LedgerSetup& setup) {
  namespace chr = std::chrono;
  const chr::year_month_day first =
      chr::year{setup.month.Year()} / chr::month{static_cast<unsigned>(setup.month.Month())} / chr::day{1};

  MemTable* const read_whole[] = {&month.saldoMemTable, &month.nachMemTable, &month.PlatMemTable};
  std::vector<MemTable::Holder> holds;
  holds.push_back(month.KartMemTable.Hold());
  for (MemTable* t : read_whole) {
    holds.push_back(t->Hold());
    t->SetFiltered(false);
  }
  const MonthGroups groups(month, {"saldo", "nach", "Plat"});
  const billing::RowReader kart(month.KartMemTable, {"uname", "unameall", "name"});
  const billing::RowReader balances(month.saldoMemTable, {"summa"});
  const billing::RowReader charges(month.nachMemTable, {"pr_nach", "summa"});
  const billing::RowReader payments(month.PlatMemTable, {"summa"});

  // Each account's charges by kind, and the kinds charged on the sheet.
  std::vector<std::map<std::string, double>> charged_by_kind(groups.AccountCount());
  std::set<std::string> charged_kinds;
  for (size_t a = 0; a < groups.AccountCount(); ++a)
    for (int c : groups.Rows("nach", a)) {
      const std::string kind(text::Trim(charges.Text(c, 0)));
      os::AddExact(charged_by_kind[a][kind], charges.Number(c, 1), 2);
      charged_kinds.insert(kind);
    }
  const std::vector<LedgerKind> kinds = KindsOfTheSheet(setup.kinds, charged_kinds);
  const int last_column = ClosingColumn(kinds.size());

  sheet.Cells(2, 2).HorizontalAlignment(kLeft) = setup.supplier;
  // The supplier's heading wraps over the table's width instead of running off the page.
  sheet.Range(2, kNameColumn, 2, last_column).MergeCells(true);
  office::FitBlock(sheet, sheet.Range(2, kNameColumn, 2, last_column), kLedgerHeadingFont);
  sheet.Cells(3, 2) = "Оборотно-сальдовая ведомость по счету 62.01 за " + os::FormatDateTime("mmmm yyyy", first);
  WriteHead(sheet, kinds);

  Totals totals;
  totals.kinds.assign(kinds.size(), 0);
  int r = 0;
  for (size_t a = 0; a < groups.AccountCount(); ++a) {
    const int rec = static_cast<int>(a) + 1;
    std::string name = kart.Text(rec, 0);
    for (int f = 1; f <= 2 && name.empty(); ++f) name = kart.Text(rec, f);

    // The opening balance is the sum of the account's balance rows: the account's own balance already
    // holds this month's charges and payments.
    double opening = 0;
    for (int b : groups.Rows("saldo", a)) os::AddExact(opening, balances.Number(b, 0), 2);
    double paid = 0;
    for (int pay : groups.Rows("Plat", a)) os::AddExact(paid, payments.Number(pay, 0), 2);
    opening = Kopecks(opening);
    paid = Kopecks(paid);
    std::vector<double> values{opening};
    double charged = 0;
    for (const LedgerKind& k : kinds) {
      const auto kind = charged_by_kind[a].find(k.id);
      values.push_back(kind == charged_by_kind[a].end() ? 0 : Kopecks(kind->second));
      os::AddExact(charged, values.back(), 2);
    }
    const double closing = Kopecks(opening + charged - paid);
    values.insert(values.end(), {charged, paid, closing});

    const int row = r + kLedgerFirstRow;
    const bool two_rows = text::Length(name) > kOneRowName;
    if (two_rows) {
      sheet.Range(row, kNameColumn, row + 1, kNameLastColumn).MergeCells(true).WrapText(true).HorizontalAlignment(kLeft);
      for (int col = kOpeningColumn; col <= last_column; ++col) sheet.Range(row, col, row + 1, col).MergeCells(true);
    } else {
      sheet.Range(row, kNameColumn, row, kNameLastColumn).MergeCells(true).HorizontalAlignment(kLeft);
    }
    sheet.Cells(row, kNameColumn) = name;
    FitName(sheet, row, two_rows, name, last_column);
    for (size_t i = 0; i < values.size(); ++i) Amount(sheet, row, kOpeningColumn + static_cast<int>(i), values[i]);

    totals.opening.Add(opening);
    totals.closing.Add(closing);
    for (size_t k = 0; k < kinds.size(); ++k) os::AddExact(totals.kinds[k], values[k + 1], 2);
    os::AddExact(totals.charged, charged, 2);
    os::AddExact(totals.paid, paid, 2);
    r += two_rows ? 2 : 1;
  }

  const int t = r + kLedgerFirstRow;
  WriteTotals(sheet, t, totals);
  // Both total rows framed: the debit's and the credit's.
  sheet.Range(kLedgerFirstRow, kNameColumn, t + 1, last_column).Borders().LineStyle(kContinuous);
}

}  // namespace tv::worker
