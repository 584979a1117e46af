#pragma once
// The service grids (the card's StringGrid3 and the service panel's StringGrid6): row R shows the R-th
// service of kart_uMemTable with its norm's name, coefficient and norm value, in light cyan when the
// service runs through the whole selected month and in light coral otherwise.

#include "program/program.h"
#include "platform/form/string_grid.h"

namespace tv::cards {

tv::form::CellDrawHandler ServiceCellPainter(program::Program& p);

}  // namespace tv::cards
