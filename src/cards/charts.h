#pragma once
// The two charts: the supplier's monthly charges on the main screen (PlotGrid1, from the closed months
// of grafMemTable, with a label per month) and the account's twelve monthly values on its card
// (PlotGrid2, from the text gf, whose values the next paint takes; the points stay for later paints).

#include <array>

#include "program/program.h"

namespace tv::cards {

void PaintSupplierChart(program::Program& p);
void PaintAccountChart(program::Program& p);

// The month labels of the supplier chart, points 0 to 11.
std::array<tv::form::Label*, 12> SupplierChartLabels(program::TForm1& f);

}  // namespace tv::cards
