#pragma once
// Cells of the card's balance grid (StringGrid1), of the account list's balance column (Grid1) and the
// tint of a list balance.

#include "platform/form/string_grid.h"

namespace tv::cards {

// Headings right-aligned in the name column and left-aligned in the amounts; detail rows (their name
// starts with a blank) in dim grey Times New Roman, names left and amounts right.
void PaintBalanceCell(tv::form::StringGrid& grid, tv::form::CellPaint& cell);

// Column 23 of the account list, the closing balance: above 1000 a light coral tint that deepens
// with the amount.
inline constexpr int kListBalanceColumn = 23;
void PaintListBalanceCell(tv::form::StringGrid& grid, tv::form::CellPaint& cell);

// The tint's opacity for a balance; 0 for 1000 or less.
double BalanceTint(double balance);

}  // namespace tv::cards
