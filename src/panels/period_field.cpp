/*
 * Checks and corrects a typed month. Commas become dots, an unreadable month is replaced by the
 * selected period's, and a month past the open period is clamped to it. The earliest period at or
 * after the month then becomes PERIODMemTable's current row. Only the individuals' panel gets the
 * short-text check and the messages.
 */
#include "panels/period_field.h"

#include <optional>

#include "data/period_code.h"
#include "data/selected_month.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::panels {
namespace {

constexpr size_t kMonthTextLength = 7;  // "mm.yyyy"

// Months ordered as numbers: year * 12 + month - 1.
int MonthNumber(int year, int month) { return year * 12 + month - 1; }
int MonthNumber(const data::PeriodCode& code) { return MonthNumber(code.Year(), code.Month()); }

// Keeps the "mm.yyyy" part of the first day's text.
std::string MonthText(const data::PeriodCode& code) { return code.FirstDay().substr(3); }

// The typed month, read as its first day.
std::optional<int> TypedMonth(const std::string& text) {
  // Example: "03.2024" parses as 01.03.2024, giving 2024 * 12 + 2 = 24290.
  const auto day = os::ParseShortDate("01." + text);
  if (!day) return std::nullopt;
  return MonthNumber(static_cast<int>(day->year()), static_cast<int>(static_cast<unsigned>(day->month())));
}

// The period of the earliest month at or after `month` becomes the current row; its code, or nullopt
// (the cursor then stays) when there is none.
std::optional<data::PeriodCode> SelectFirstFrom(MemTable& periods, int month) {
  std::optional<data::PeriodCode> best;
  int best_rec = 0;
  for (periods.First(); !periods.Eof(); periods.Next()) {
    const auto code = data::PeriodCode::Parse(periods.FieldByName("per").AsString());
    // Period codes that do not parse are skipped. When two months are equal, the first row wins.
    if (!code || MonthNumber(*code) < month) continue;
    if (!best || MonthNumber(*code) < MonthNumber(*best)) {
      best = code;
      best_rec = periods.RecNo();
    }
  }
  if (best) periods.SetRecNo(best_rec);
  return best;
}

}  // namespace

bool SetPeriod(program::Program& p, tv::form::Edit& field, PeriodField kind) {
  const bool individuals = kind == PeriodField::Individuals;
  MemTable& periods = p.tables.PERIODMemTable;
  auto hold = periods.Hold();
  // On the individuals' panel, a text shorter than "mm.yyyy" is replaced by the selected period's
  // month, and the checks go on.
  if (individuals && text::Length(field.Text()) < kMonthTextLength) {
    field.SetText(MonthText(data::SelectedPeriod(periods)));
    p.g.mes = kWrongPeriod;
  }
  std::string typed = field.Text();
  for (char& c : typed)
    if (c == ',') c = '.';
  field.SetText(typed);
  std::optional<int> month = TypedMonth(typed);
  if (!month) {
    field.SetText(MonthText(data::SelectedPeriod(periods)));
    field.SelectAll();
    return false;
  }
  const data::PeriodCode open = data::SelectOpenPeriod(periods);
  // Example: 05.2024 typed while 03.2024 is the open period becomes 03.2024.
  if (*month > MonthNumber(open)) {
    field.SetText(MonthText(open));
    month = MonthNumber(open);
    if (individuals) p.g.mes = kPeriodCorrected;
  }
  const std::optional<data::PeriodCode> found = SelectFirstFrom(periods, *month);
  // A gap in the periods moves the field on to the next month that exists. When no period is
  // found, the function still returns true and the cursor stays.
  if (individuals && found && MonthText(*found) != field.Text()) {
    field.SetText(MonthText(*found));
    p.g.mes = kPeriodCorrected;
  }
  return true;
}

}  // namespace tv::panels
