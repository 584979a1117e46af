/*
 * Sets per-cell paint for two grids. In the card's balance grid, a leading blank in column 0 marks
 * a detail row. In the account list's balance column, the parsed number picks a coral tint from a
 * descending step table.
 */
#include "cards/balance_grid.h"

#include "cards/card_month.h"
#include "platform/value/value.h"

namespace tv::cards {

void PaintBalanceCell(tv::form::StringGrid& grid, tv::form::CellPaint& cell) {
  cell.align = cell.col == 1 ? tv::form::TextAlign::Leading : tv::form::TextAlign::Trailing;
  // Heading rows stop here with only their alignment set; the detail-row test reads column 0 of
  // the row, whatever column is painted.
  if (!grid.Cells(0, cell.row).starts_with(' ')) return;
  OwnerDrawnFont(cell);
  cell.color = tv::form::colors::DimGrey;
  cell.align = cell.col == 0 ? tv::form::TextAlign::Leading : tv::form::TextAlign::Trailing;
}

double BalanceTint(double balance) {
  struct Step {
    double above, opacity;
  };
  // The step above 1000 up to 5000 is this program's own: lighter than the next.
  static constexpr Step kSteps[] = {{80000, 0.5}, {40000, 0.4}, {20000, 0.3}, {10000, 0.2}, {5000, 0.1}, {1000, 0.05}};
  // The steps run from highest down, so the first threshold exceeded wins: 7000 passes 5000 and
  // gets 0.1, while exactly 1000 exceeds none and gets 0.
  for (const Step& s : kSteps)
    if (balance > s.above) return s.opacity;
  return 0;
}

void PaintListBalanceCell(tv::form::StringGrid&, tv::form::CellPaint& cell) {
  if (cell.col != kListBalanceColumn) return;
  const std::optional<double> balance = ParseDecimal(cell.text);
  if (!balance) return;  // not a number: drawn as it is
  if (const double opacity = BalanceTint(*balance); opacity > 0) {
    cell.fill = tv::form::colors::LightCoral;
    cell.fill_opacity = opacity;
  }
}

}  // namespace tv::cards
