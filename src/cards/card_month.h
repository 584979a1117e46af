#pragma once
// The bounds of the month the card shows (the current row of PERIODMemTable), which the grids' colours
// compare dates with, and the card's common look of owner-drawn text.

#include <optional>
#include <string>

#include "billing/month_bounds.h"
#include "data/tables.h"
#include "platform/form/string_grid.h"

namespace tv::cards {

// None while no month is selected.
std::optional<billing::MonthBounds> CardMonth(data::Tables& t);

// A date held as text "dd.mm.yyyy" as a serial day; none for empty or unreadable text.
std::optional<double> SerialOf(const std::string& text);

// Times New Roman 18, the face of every owner-drawn cell.
void OwnerDrawnFont(tv::form::CellPaint& cell);

}  // namespace tv::cards
