/*
 * SalaryFigures joins five tables through keys from SalaryKey: the controllers give the rows, each
 * account reaches a row through its kont column, and the meters, charges and payments are then
 * counted or summed against that row. FillSalarySheet writes one sheet row per ControllerFigures
 * in order, from row 6. The bonus columns are left to formulas that carry the rule values as
 * literal numbers from FormulaNumber. The two functions share only the vector, so the figures are
 * ready before the template is filled.
 */
#include "worker/documents/salary_sheet.h"

#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "data/period_code.h"
#include "data/service_user.h"
#include "panels/filter_hooks.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "platform/value/value.h"
#include "worker/documents/document_frame.h"

namespace tv::worker {
namespace {

constexpr int kSalaryFirstRow = 6;
constexpr int kSalaryLastColumn = 17;  // Q, the total of the row
constexpr int kFootnoteRows = 5;

// A key as ids compare: the number it holds, or the text itself.
std::string SalaryKey(const std::string& text) {
  // Ids written differently still match: " 12 " and "12.0" both key as "12"; text that is not a
  // number is keyed trimmed, with its case kept.
  const std::string_view trimmed = text::Trim(text);
  if (const std::optional<double> n = ParseDecimal(trimmed)) return FormulaNumber(*n);
  return std::string(trimmed);
}

}  // namespace

std::string FormulaNumber(double value) {
  char buf[32];
  // std::to_chars without a format gives the shortest text that reads back to the same double,
  // with a point whatever the workstation's separator: 5.0 gives "5" and 0.15 gives "0.15".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

std::vector<ControllerFigures> SalaryFigures(MemTable& controllers, MemTable& accounts, MemTable& charges,
                                             MemTable& payments, MemTable& meters) {
  std::vector<ControllerFigures> rows;
  std::unordered_map<std::string, size_t> row_of_controller;
  {
    auto hold = controllers.Hold();
    // Before the books are loaded there is no controller.
    if (!controllers.Active() || controllers.FieldCount() == 0) return rows;
    Field id = controllers.FieldByName("id"), name = controllers.FieldByName("name");
    for (controllers.First(); !controllers.Eof(); controllers.Next()) {
      const std::string key = SalaryKey(id.AsString());
      // Id 0 and repeated ids get no row; for a repeated id the first row in table order keeps it.
      if (key == "0" || row_of_controller.count(key)) continue;
      // Rows are addressed by index from here on, so none may be removed before the last pass.
      row_of_controller.emplace(key, rows.size());
      rows.push_back({name.AsString(), 0, 0, 0, {}});
    }
  }
  // Each account's controller row; accounts of no listed controller stay out.
  std::unordered_map<std::string, size_t> row_of_account;
  {
    auto hold = accounts.Hold();
    Field id = accounts.FieldByName("id"), kont = accounts.FieldByName("kont");
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
      const auto controller = row_of_controller.find(SalaryKey(kont.AsString()));
      if (controller == row_of_controller.end()) continue;
      // An account id met twice counts once and stays with the controller of its first row.
      if (row_of_account.emplace(SalaryKey(id.AsString()), controller->second).second) ++rows[controller->second].accounts;
    }
  }
  std::unordered_set<std::string> with_meter;
  {
    auto hold = meters.Hold();
    Field id = meters.FieldByName("id");
    for (meters.First(); !meters.Eof(); meters.Next()) with_meter.insert(SalaryKey(id.AsString()));
  }
  std::unordered_map<std::string, double> quantity;
  {
    auto hold = charges.Hold();
    Field id = charges.FieldByName("id"), kol = charges.FieldByName("kol");
    // Quantities are summed per account before the test, so charges of +3 and -3 leave the account
    // uncharged.
    for (charges.First(); !charges.Eof(); charges.Next()) quantity[SalaryKey(id.AsString())] += kol.AsFloat();
  }
  for (const auto& [account, row] : row_of_account) {
    if (with_meter.count(account)) ++rows[row].metered;
    // The six-place rounding keeps a residue such as 1e-12, left by adding fractional quantities,
    // from counting as charged.
    if (const auto q = quantity.find(account); q != quantity.end() && os::Round(q->second, 6) != 0) ++rows[row].charged;
  }
  {
    auto hold = payments.Hold();
    Field id = payments.FieldByName("id"), summa = payments.FieldByName("summa"), kind = payments.FieldByName("pr_sub"),
          user = payments.FieldByName("RAB_M");
    for (payments.First(); !payments.Eof(); payments.Next()) {
      const auto account = row_of_account.find(SalaryKey(id.AsString()));
      if (account == row_of_account.end() || user.AsString() == data::kServiceUser) continue;
      panels::AddSalaryPayment(rows[account->second].money, kind.AsString(), summa.AsFloat());
    }
  }
  // Dropping controllers with no account also keeps column 6 of the sheet from dividing by zero.
  std::erase_if(rows, [](const ControllerFigures& r) { return r.accounts == 0; });
  return rows;
}

void FillSalarySheet(office::Worksheet& sheet, const std::vector<ControllerFigures>& rows,
                     const panels::SalaryOrder& order) {
  const data::PeriodCode month = data::PeriodCode::Require(order.month);
  const panels::SalaryRules& rules = order.rules;
  sheet.Cells(3, 1) = os::FormatDateTime("mmmm yyyy", FirstDayOf(month));
  sheet.Cells(5, 12) = order.percent_text + "% от сбора";

  // The readings rule is a percent and enters as a fraction: a rule of 40 puts 0.4 into column N.
  const std::string percent = FormulaNumber(rules.percent), collection = FormulaNumber(rules.collection),
                    readings = FormulaNumber(rules.readings / 100), salary = FormulaNumber(rules.salary);
  int k = kSalaryFirstRow;
  for (const ControllerFigures& r : rows) {
    const std::string n = std::to_string(k);
    const panels::Accumulators& m = r.money;
    // Counts and sums are numbers, so that the formulas read them whatever the workstation's format.
    sheet.Cells(k, 1) = r.name;
    sheet.Cells(k, 2) = r.accounts;
    sheet.Cells(k, 3) = r.metered;
    sheet.Cells(k, 4) = r.accounts - r.metered;
    sheet.Cells(k, 5) = r.accounts - r.charged;
    // The share of accounts charged, 100·q/a: 200 accounts with 150 charged give 100 - 50/2 = 75.
    sheet.Cells(k, 6) = os::Round(100.0 - (r.accounts - r.charged) / (r.accounts / 100.0), 2);
    sheet.Cells(k, 7) = os::Round(m.platop + m.platkor, 0);
    sheet.Cells(k, 8) = os::Round(m.platkor, 0);
    sheet.Cells(k, 9) = os::Round(m.platkol1, 0);
    sheet.Cells(k, 10) = os::Round(m.platop, 0);
    sheet.Cells(k, 11) = os::Round(m.platkol2, 0);
    // With a percent of 5 and 20000 in H, L gets 1000.
    sheet.Cells(k, 12).Formula("=H" + n + "/100*" + percent);
    sheet.Cells(k, 13).Formula("=(K" + n + "+I" + n + ")/(B" + n + "/" + collection + ")");
    sheet.Cells(k, 14).Formula("=F" + n + "*" + readings);
    // O pays the fixed salary only when H exceeds 100000.
    sheet.Cells(k, 15).Formula("=IF(H" + n + ">100000," + salary + ",0)");
    sheet.Cells(k, 16) = 0;
    sheet.Cells(k, 17).Formula("=SUM(L" + n + ":P" + n + ")");
    ++k;
  }

  const int t = k;
  // The total row is the row after the last controller, or row 6 when there is none; its label
  // spans every column but Q.
  sheet.Range(t, 1, t, kSalaryLastColumn - 1).MergeCells(true).HorizontalAlignment(kRight);
  sheet.Cells(t, 1) = "Итого: ";
  // Without a controller row there is nothing to sum: the total is 0, not a sum over its own cell.
  if (rows.empty())
    sheet.Cells(t, kSalaryLastColumn) = 0;
  else
    sheet.Cells(t, kSalaryLastColumn).Formula("=SUM(Q" + std::to_string(kSalaryFirstRow) + ":Q" + std::to_string(t - 1) + ")");
  sheet.Range(t + 2, 1, t + 2, kSalaryLastColumn - 1).MergeCells(true).HorizontalAlignment(kLeft);
  sheet.Cells(t + 2, 1) = order.signature;
  sheet.Range(kSalaryFirstRow, 1, t, kSalaryLastColumn).Borders().LineStyle(kContinuous);
  // The footnote gets five merged, wrapped rows, two below the signature.
  sheet.Range(t + 4, 1, t + 4 + kFootnoteRows - 1, kSalaryLastColumn - 1).MergeCells(true).WrapText(true).HorizontalAlignment(kLeft);
  sheet.Cells(t + 4, 1) = order.footnote;
}

}  // namespace tv::worker
