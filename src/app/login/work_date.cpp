#include "app/login/work_date.h"

#include <optional>
#include <string>

#include "data/field_refusals.h"
#include "program/start_fields.h"
#include "platform/form/keys.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::login {

namespace {

namespace vk = tv::form::vk;

constexpr const char* kTodayInstead = "Поставлена сегодняшняя дата.";

void ConfirmWorkDate(program::Program& p) {
  tv::form::Edit& field = p.form.Edit23;
  if (field.Text().find_first_not_of(' ') == std::string::npos) field.SetText(os::FormatShortDate(os::Today()));
  // An impossible date (or one outside the program's years) gives way to today's, and the operator is told
  // which date was typed and that today's is now in the field; the keyboard stays there to confirm it.
  if (const std::optional<std::string> refusal = data::DateRefusal(p.form.passDateCaption.Text(), field.Text())) {
    field.SetText(os::FormatShortDate(os::Today()));
    p.Refuse(*refusal + ". " + kTodayInstead);
    return;
  }
  const auto date = os::ParseShortDate(field.Text());
  p.form.Edit1.SetFocus();
  p.g.myDate = os::ToSerial(*date);
  p.form.Label5.SetText(WeekdayLine(*date));
}

}  // namespace

std::string WeekdayLine(std::chrono::year_month_day date) {
  const std::chrono::weekday day{std::chrono::sys_days(date)};
  return std::string(os::WeekdayName(day)) + " " + os::FormatDateTime("dd mmmm yyyy", date);
}

void Edit23KeyDown(program::Program& p, int& key, char32_t& ch) {
  if (program::EscClosesBeforeLogin(p, key, ch)) return;
  tv::form::Edit& field = p.form.Edit23;
  if (ch >= U'0' && ch <= U'9') {
    // The field's own editing then inserts the digit at the caret.
    const int caret = field.CaretPosition();
    std::string kept = text::Substr(field.Text(), 0, static_cast<size_t>(caret));
    if (caret == 2 || caret == 5) kept += '.';
    field.SetText(kept);
    key = 0;
    return;
  }
  if (key == vk::Enter) {
    key = 0;
    ch = 0;
    ConfirmWorkDate(p);
  }
}

}  // namespace tv::login
