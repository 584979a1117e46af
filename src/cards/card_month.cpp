/*
 * Reads the selected month's period code from PERIODMemTable's current row and turns it into month
 * bounds, converts "dd.mm.yyyy" text into serial days, and sets the font of owner-drawn cells.
 */
#include "cards/card_month.h"

#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"

namespace tv::cards {

std::optional<billing::MonthBounds> CardMonth(data::Tables& t) {
  MemTable& periods = t.PERIODMemTable;
  auto hold = periods.Hold();
  // An inactive or empty table gives none, as does an unreadable per code below.
  if (!periods.Active() || periods.IsEmpty()) return std::nullopt;
  const auto code = data::PeriodCode::Parse(periods.FieldByName("per").AsString());
  if (!code) return std::nullopt;
  return billing::MonthBounds::Of(*code);
}

std::optional<double> SerialOf(const std::string& text) {
  if (const auto day = os::ParseShortDate(text)) return os::ToSerial(*day);
  return std::nullopt;
}

void OwnerDrawnFont(tv::form::CellPaint& cell) {
  cell.font.family = "Times New Roman";
  cell.font.size = 18;
}

}  // namespace tv::cards
