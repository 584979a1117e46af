#pragma once
// The meter grids of the current account: SGrid fills the card's grid StringGrid2 and the meter panel's
// StringGrid5 (and their captions) from countsMemTable, which its callers have filtered to the account;
// the cell painter colours a meter row by its verification date against the end of the selected month.

#include "program/program.h"
#include "platform/form/string_grid.h"

namespace tv::cards {

void SGrid(program::Program& p);

// The tariff caption under the service grid StringGrid3, as the grid has grown or shrunk.
void PlaceTariffCaption(program::TForm1& f);

// Paints the meter rows of `grid` with the texts of `source` (StringGrid9 shows StringGrid2's cells);
// with only_with_meters, nothing is painted while countsMemTable is empty.
tv::form::CellDrawHandler MeterCellPainter(program::Program& p, tv::form::StringGrid& source, bool only_with_meters);

}  // namespace tv::cards
