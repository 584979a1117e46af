#include "worker/documents/ledger_6201.h"

#include <algorithm>
#include <chrono>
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
constexpr int kNameColumn = 2, kNameLastColumn = 5;
constexpr int kOpeningColumn = 6, kKind1Column = 7, kKind2Column = 8, kChargedColumn = 9, kPaidColumn = 10, kClosingColumn = 11;
// A longer name wraps onto a second row.
constexpr size_t kOneRowName = 35;
// The template's fonts, points: the body and the bold supplier's heading (bold letters a tenth wider).
constexpr double kLedgerFont = 10, kLedgerHeadingFont = 11;
// What is left of an account's second row when its first takes the name's whole height.
constexpr double kSecondRow = 2;

struct Split {
  double debit = 0, credit = 0;
  void Add(double amount) { os::AddExact(amount < 0 ? credit : debit, amount, 2); }
};

struct Totals {
  Split opening, closing;
  double kind1 = 0, kind2 = 0, paid = 0;
};

void Amount(office::Worksheet& sheet, int row, int col, double amount) {
  sheet.Cells(row, col).HorizontalAlignment(kRight) = os::FormatMoney(amount);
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
  const double sums[] = {totals.kind1, totals.kind2, totals.kind1 + totals.kind2, totals.paid};
  for (int col = kKind1Column; col <= kPaidColumn; ++col) {
    sheet.Range(t, col, t + 1, col).MergeCells(true).HorizontalAlignment(kRight).VerticalAlignment(kVerticalCentre);
    sheet.Cells(t, col) = os::FormatMoney(sums[col - kKind1Column]);
  }
  Amount(sheet, t, kClosingColumn, totals.closing.debit);
  Amount(sheet, t + 1, kClosingColumn, totals.closing.credit);
}

// The name's block grows to the lines its text takes. A page may break between an account's two rows, so
// the first row takes the whole height and the second is left thin: the name and its amounts stay on the
// page of the first row.
void FitName(office::Worksheet& sheet, int row, bool two_rows, const std::string& name) {
  const double width = sheet.Range(row, kNameColumn, row, kNameLastColumn).Width();
  const double needed = office::LinesHeight(office::WrappedLines(name, width, kLedgerFont), kLedgerFont);
  const double have = sheet.RowHeight(row) + (two_rows ? sheet.RowHeight(row + 1) : 0);
  sheet.Cells(row, kNameColumn).WrapText(true).VerticalAlignment(kVerticalTop);
  sheet.Range(row, kOpeningColumn, row, kClosingColumn).VerticalAlignment(kVerticalTop);
  if (!two_rows) {
    if (needed > have) sheet.SetRowHeight(row, needed);
    return;
  }
  sheet.SetRowHeight(row, std::max(needed, have) - kSecondRow);
  sheet.SetRowHeight(row + 1, kSecondRow);
}

}  // namespace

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
  sheet.Cells(2, 2).HorizontalAlignment(kLeft) = setup.supplier;
  // The supplier's heading wraps over the table's width instead of running off the page.
  sheet.Range(2, kNameColumn, 2, kClosingColumn).MergeCells(true);
  office::FitBlock(sheet, sheet.Range(2, kNameColumn, 2, kClosingColumn), kLedgerHeadingFont);
  sheet.Cells(3, 2) = "Оборотно-сальдовая ведомость по счету 62.01 за " + os::FormatDateTime("mmmm yyyy", first);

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

  Totals totals;
  int r = 0;
  for (size_t a = 0; a < groups.AccountCount(); ++a) {
    const int rec = static_cast<int>(a) + 1;
    std::string name = kart.Text(rec, 0);
    for (int f = 1; f <= 2 && name.empty(); ++f) name = kart.Text(rec, f);

    // The opening balance is the sum of the account's balance rows: the account's own balance already
    // holds this month's charges and payments.
    double opening = 0;
    for (int b : groups.Rows("saldo", a)) os::AddExact(opening, balances.Number(b, 0), 2);
    double kind1 = 0, kind2 = 0;
    for (int c : groups.Rows("nach", a)) {
      const std::string_view kind = text::Trim(charges.Text(c, 0));
      if (kind == "1") os::AddExact(kind1, charges.Number(c, 1), 2);
      else if (kind == "2") os::AddExact(kind2, charges.Number(c, 1), 2);
    }
    double paid = 0;
    for (int pay : groups.Rows("Plat", a)) os::AddExact(paid, payments.Number(pay, 0), 2);
    opening = Kopecks(opening);
    kind1 = Kopecks(kind1);
    kind2 = Kopecks(kind2);
    paid = Kopecks(paid);
    const double charged = Kopecks(kind1 + kind2);
    const double closing = Kopecks(opening + charged - paid);

    const int row = r + kLedgerFirstRow;
    const bool two_rows = text::Length(name) > kOneRowName;
    if (two_rows) {
      sheet.Range(row, kNameColumn, row + 1, kNameLastColumn).MergeCells(true).WrapText(true).HorizontalAlignment(kLeft);
      for (int col = kOpeningColumn; col <= kClosingColumn; ++col) sheet.Range(row, col, row + 1, col).MergeCells(true);
    } else {
      sheet.Range(row, kNameColumn, row, kNameLastColumn).MergeCells(true).HorizontalAlignment(kLeft);
    }
    sheet.Cells(row, kNameColumn) = name;
    FitName(sheet, row, two_rows, name);
    const double values[] = {opening, kind1, kind2, charged, paid, closing};
    for (int col = kOpeningColumn; col <= kClosingColumn; ++col) Amount(sheet, row, col, values[col - kOpeningColumn]);

    totals.opening.Add(opening);
    totals.closing.Add(closing);
    os::AddExact(totals.kind1, kind1, 2);
    os::AddExact(totals.kind2, kind2, 2);
    os::AddExact(totals.paid, paid, 2);
    r += two_rows ? 2 : 1;
  }

  const int t = r + kLedgerFirstRow;
  WriteTotals(sheet, t, totals);
  sheet.Range(kLedgerFirstRow, kNameColumn, t, kClosingColumn).Borders().LineStyle(kContinuous);
}

}  // namespace tv::worker
