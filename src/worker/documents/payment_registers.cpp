#include "worker/documents/payment_registers.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "billing/month_bounds.h"
#include "billing/row_reader.h"
#include "data/service_user.h"
#include "panels/selection_filter.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/documents/document_frame.h"
#include "worker/documents/sheet_limit.h"
#include "platform/office/text_fit.h"
#include "worker/month/month_data.h"

namespace tv::worker {
namespace {

namespace chr = std::chrono;
using billing::RowReader;

constexpr const char* kRegisterSignatureLine = " ______________ ";

// Kind register: lines from row 4 over columns 1 to 6.
constexpr int kLinesRow = 4, kLineColumns = 6;
// Payment register: the kinds' names in row 3, the first day in row 4; dates in column 1.
constexpr int kRegisterHeadRow = 3;
constexpr double kDateWidth = 10, kKindWidth = 9;
constexpr int kTextLineColumns = 6;
// The headings' font (bold) and the lines' font, points; bold letters are about a tenth wider.
constexpr double kHeadFont = 10, kLineFont = 10, kBold = 1.1;
// Kind register: the columns that wrap (holder, address, operator).
constexpr int kWrappedColumns[] = {3, 4, 6};

// Ids are looked up as a case-insensitive search finds them.
std::string IdKey(std::string_view id) { return text::ToUpper(id); }

// The selected accounts by id: the record of each id's first account.
std::unordered_map<std::string, int> AccountsById(const RowReader& ids) {
  std::unordered_map<std::string, int> out;
  out.reserve(static_cast<size_t>(ids.Count()));
  for (int rec = 1; rec <= ids.Count(); ++rec) out.try_emplace(IdKey(ids.Text(rec, 0)), rec);
  return out;
}

bool ByServiceUser(std::string_view operator_name) { return text::Trim(operator_name) == data::kServiceUser; }

bool SameKind(std::string_view a, std::string_view b) { return text::EqualNoCase(text::Trim(a), text::Trim(b)); }

std::string Signature(const std::string& position, const std::string& user) {
  return position + kRegisterSignatureLine + user;
}

std::string PaymentNote(const std::string& kod, double summa, const std::string& dat, const char* what) {
  return "Оплата л/с " + kod + " на " + os::FormatMoney(summa) + ": дата \"" + dat + "\" " + what;
}

}  // namespace

void LoadRegisterMonth(sql::Query& q, const data::PeriodCode& month, data::Tables& t) {
  const MonthColumns tables[] = {{"Kart", std::string("ID, KOD, NAME, ADR, ") + panels::kIndividualSelectionColumns},
                                 {"Plat", "ID, DAT, SUMMA, PR_SUB, RAB_M"}};
  LoadMonthColumns(q, month, t, tables);
}

std::vector<std::string> FillKindRegister(office::Worksheet& sheet, MemTable& accounts, MemTable& payments,
                                          const KindRegisterSetup& setup) {
  sheet.Cells(1, 1) = "Реестр \"" + setup.kind_name + "\"   с " + os::FormatShortDate(setup.from) + " по " +
                      os::FormatShortDate(setup.to);

  auto hold_accounts = accounts.Hold();
  auto hold_payments = payments.Hold();
  const RowReader kart(accounts, {"id", "kod", "name", "adr"});
  const RowReader plat(payments, {"id", "dat", "summa", "pr_sub", "rab_m"});
  const std::unordered_map<std::string, int> selected = AccountsById(kart);

  std::vector<std::string> notes;
  std::vector<std::vector<Value>> lines;
  double paid = 0, changed = 0;
  for (int rec = 1; rec <= plat.Count(); ++rec) {
    if (!SameKind(plat.Text(rec, 3), setup.kind_code)) continue;
    const std::string rab_m = plat.Text(rec, 4);
    if (ByServiceUser(rab_m)) continue;
    const auto account = selected.find(IdKey(plat.Text(rec, 0)));
    if (account == selected.end()) continue;
    const int a = account->second;
    const double summa = plat.Number(rec, 2);
    const std::string dat = plat.Text(rec, 1);
    const std::optional<chr::year_month_day> day = os::ParseShortDate(dat);
    if (!day) {
      notes.push_back(PaymentNote(kart.Text(a, 1), summa, dat, "не читается, оплата не внесена в реестр"));
      continue;
    }
    if (*day < setup.from || *day > setup.to) continue;
    lines.push_back({dat, kart.Text(a, 1), kart.Text(a, 2), kart.Text(a, 3), os::FormatMoney(summa), rab_m});
    // Corrections count without their sign.
    os::AddExact(summa > 0 ? paid : changed, summa > 0 ? summa : -summa, 2);
  }

  // The lines, the summary and the signature below them.
  // The conversion to .xls would drop the rows beyond a sheet unseen.
  if (lines.size() + kLinesRow + 2 > static_cast<size_t>(kXlsRowLimit))
    throw std::runtime_error("В реестр попадает " + std::to_string(lines.size()) +
                             " оплат, больше, чем вмещает лист .xls: сузьте период или выборку");
  const int r = static_cast<int>(lines.size());
  if (r > 0) sheet.Range(kLinesRow, 1, kLinesRow + r - 1, kLineColumns).Value(lines);
  // The date and the amount as the numbers they show; the table keeps account numbers and names as texts.
  for (int i = 0; i < r; ++i)
    for (int col : {1, 5}) sheet.Cells(kLinesRow + i, col) = lines[static_cast<size_t>(i)][static_cast<size_t>(col - 1)].Text();
  // Rows grow with the holder's name, the address and the operator's name, up to their columns' length.
  sheet.Range(kLinesRow, 6, kLinesRow + std::max(r, 1) - 1, 6).WrapText(true);
  double widths[std::size(kWrappedColumns)];
  for (size_t k = 0; k < std::size(kWrappedColumns); ++k) widths[k] = sheet.ColumnWidthPoints(kWrappedColumns[k]);
  for (int i = 0; i < r; ++i) {
    int most = 1;
    for (size_t k = 0; k < std::size(kWrappedColumns); ++k)
      most = std::max(most, office::WrappedLines(lines[static_cast<size_t>(i)][static_cast<size_t>(kWrappedColumns[k] - 1)].Text(),
                                         widths[k], kLineFont));
    if (most > 1) sheet.SetRowHeight(kLinesRow + i, office::LinesHeight(most, kLineFont));
  }
  const int summary = r + kLinesRow;
  sheet.Range(summary, 1, summary, kLineColumns).MergeCells(true).HorizontalAlignment(kLeft);
  sheet.Cells(summary, 1) = "Всего абонентов " + std::to_string(r) + ". Оплачено " + os::FormatMoney(paid) + ". Изменено " +
                            os::FormatMoney(changed) + ".";
  sheet.Range(summary + 2, 1, summary + 2, kLineColumns).MergeCells(true).HorizontalAlignment(kLeft);
  sheet.Cells(summary + 2, 1) = Signature(setup.position, setup.user);
  sheet.Range(kLinesRow, 1, summary - 1, kLineColumns).Borders().LineStyle(kContinuous);
  return notes;
}

std::vector<std::string> FillPaymentRegister(office::Worksheet& sheet, MemTable& accounts, MemTable& payments,
                                             MemTable& kinds, const PaymentRegisterSetup& setup) {
  const billing::MonthBounds bounds = billing::MonthBounds::Of(setup.month);
  const chr::year_month_day last_day = bounds.LastDay();
  const chr::year_month_day first_day{last_day.year() / last_day.month() / chr::day{1}};
  const int days = static_cast<int>(static_cast<unsigned>(last_day.day()));

  // The kinds in their order; kinds that share a code share their payments.
  struct Kind {
    std::string name;
    size_t group;
  };
  std::vector<Kind> kind_list;
  std::unordered_map<std::string, size_t> group_of_code;
  {
    auto hold = kinds.Hold();
    // Before the books are loaded there are no kinds.
    if (kinds.Active() && kinds.FieldCount() > 0) {
      const RowReader korr(kinds, {"kod", "name"});
      for (int rec = 1; rec <= korr.Count(); ++rec) {
        const std::string code = text::ToUpper(text::Trim(korr.Text(rec, 0)));
        const size_t group = group_of_code.try_emplace(code, group_of_code.size()).first->second;
        kind_list.push_back({korr.Text(rec, 1), group});
      }
    }
  }

  // One pass over the payments: which kinds have any payment in the month, and the selection's sums by
  // kind and day.
  std::vector<char> has_payments(group_of_code.size(), 0);
  std::vector<std::vector<double>> sums(group_of_code.size(), std::vector<double>(static_cast<size_t>(days), 0));
  std::vector<std::string> notes;
  {
    auto hold_accounts = accounts.Hold();
    auto hold_payments = payments.Hold();
    const RowReader kart(accounts, {"id", "kod"});
    const RowReader plat(payments, {"id", "dat", "summa", "pr_sub", "rab_m"});
    const std::unordered_map<std::string, int> selected = AccountsById(kart);
    for (int rec = 1; rec <= plat.Count(); ++rec) {
      const auto group = group_of_code.find(text::ToUpper(text::Trim(plat.Text(rec, 3))));
      if (group == group_of_code.end()) continue;
      has_payments[group->second] = 1;
      if (ByServiceUser(plat.Text(rec, 4))) continue;
      const auto account = selected.find(IdKey(plat.Text(rec, 0)));
      if (account == selected.end()) continue;
      const double summa = plat.Number(rec, 2);
      const std::string dat = plat.Text(rec, 1);
      const std::optional<chr::year_month_day> day = os::ParseShortDate(dat);
      if (!day || day->year() != first_day.year() || day->month() != first_day.month()) {
        notes.push_back(PaymentNote(kart.Text(account->second, 1), summa, dat,
                                    day ? "вне месяца, оплата не учтена" : "не читается, оплата не учтена"));
        continue;
      }
      os::AddExact(sums[group->second][static_cast<unsigned>(day->day()) - 1], summa, 2);
    }
  }

  sheet.Cells(1, 1).ColumnWidth(kDateWidth);
  sheet.Cells(kRegisterHeadRow, 1).HorizontalAlignment(kCentre).VerticalAlignment(kVerticalCentre) = "Дата";
  // The days' rows stand whatever kinds have columns.
  // Written as typed: the days are stored as dates, the sums as numbers, each shown as written.
  for (int d = 1; d <= days; ++d)
    sheet.Cells(kRegisterHeadRow + d, 1) =
        os::FormatShortDate(chr::year_month_day{first_day.year() / first_day.month() / chr::day(d)});

  const int total_row = kRegisterHeadRow + days + 1;
  int c = 1;
  int head_lines = 1;
  for (const Kind& kind : kind_list) {
    if (!has_payments[kind.group]) continue;
    const int col = c + 1;
    // A heading breaks between words only: its column is as wide as its longest word.
    const double width = std::max(kKindWidth, office::ColumnCharsFor(office::WidestWord(kind.name, kHeadFont, true)));
    sheet.Cells(kRegisterHeadRow, col).WrapText(true).ColumnWidth(width).HorizontalAlignment(kCentre).VerticalAlignment(
        kVerticalCentre) = kind.name;
    head_lines = std::max(head_lines, office::WrappedLines(kind.name, sheet.ColumnWidthPoints(col) / kBold, kHeadFont));
    double total = 0;
    sheet.Range(kRegisterHeadRow + 1, col, kRegisterHeadRow + days, col).HorizontalAlignment(kRight);
    int row = kRegisterHeadRow;
    for (double sum : sums[kind.group]) {
      sheet.Cells(++row, col) = os::FormatMoney(sum);
      os::AddExact(total, sum, 2);
    }
    sheet.Cells(total_row, col).HorizontalAlignment(kRight) = os::FormatMoney(total);
    ++c;
  }
  sheet.SetRowHeight(kRegisterHeadRow, std::max(sheet.RowHeight(kRegisterHeadRow), office::LinesHeight(head_lines, kHeadFont)));
  sheet.Cells(total_row, 1).HorizontalAlignment(kRight) = "Итого:";
  sheet.Range(kRegisterHeadRow, 1, total_row, c).Borders().LineStyle(kContinuous);

  // The title, filter and signature lines span at least the width their texts need, however few kinds
  // have columns.
  const int text_columns = std::max(c, kTextLineColumns);
  sheet.Range(2, 1, 2, text_columns).MergeCells(true);
  sheet.Range(1, 1, 1, text_columns).MergeCells(true);
  sheet.Cells(1, 1).HorizontalAlignment(kLeft) = "Реестр оплат за " + os::FormatDateTime("mmmm yyyy", first_day);
  sheet.Cells(2, 1).HorizontalAlignment(kLeft) = "Фильтр: " + setup.filter;
  const int signature = total_row + 3;
  sheet.Range(signature, 1, signature, text_columns).MergeCells(true);
  sheet.Cells(signature, 1) = Signature(setup.position, setup.user) + " " + os::FormatShortDate(setup.today);
  return notes;
}

}  // namespace tv::worker
