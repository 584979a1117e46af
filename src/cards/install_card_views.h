#pragma once
// Attaches the card index's painters: the balance, meter and service grids of the card and its panels,
// the two charts, and the account list's balance column and the bulk readings' meter grid where the
// design has them.

#include "program/program.h"

namespace tv::cards {

void InstallCardViews(program::Program& p);

}  // namespace tv::cards
