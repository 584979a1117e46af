/*
 * Wires painters into the form's grids and charts, each handler capturing the program so it reads
 * the current tables whenever a cell or chart is drawn; it only assigns handlers and draws nothing
 * itself.
 */
#include "cards/install_card_views.h"

#include "cards/account_search.h"
#include "cards/balance_grid.h"
#include "cards/charts.h"
#include "cards/meter_grids.h"
#include "cards/service_grid.h"

namespace tv::cards {

namespace {

// A null result, whether no control has this name or it is not a string grid, lets the caller skip
// a grid the design lacks.
tv::form::StringGrid* GridNamed(program::TForm1& f, std::string_view name) {
  return dynamic_cast<tv::form::StringGrid*>(f.Find(name));
}

}  // namespace

void InstallCardViews(program::Program& p) {
  program::TForm1& f = p.form;
  f.StringGrid1.OnDrawCell = PaintBalanceCell;
  f.StringGrid2.OnDrawCell = MeterCellPainter(p, f.StringGrid2, true);
  f.StringGrid5.OnDrawCell = MeterCellPainter(p, f.StringGrid5, false);
  f.StringGrid3.OnDrawCell = ServiceCellPainter(p);
  f.StringGrid6.OnDrawCell = ServiceCellPainter(p);
  // The account list and the bulk readings' meter box belong to the search and readings screens.
  if (tv::form::StringGrid* list = GridNamed(f, "Grid1")) list->OnDrawCell = PaintListBalanceCell;
  // The readings grid paints StringGrid2's texts, and paints nothing while the account has no
  // meters.
  if (tv::form::StringGrid* readings = GridNamed(f, "StringGrid9"))
    readings->OnDrawCell = MeterCellPainter(p, f.StringGrid2, true);
  f.Grid1.OnPaint = [&p](tv::form::Control&) { RefreshListedAccounts(p.form, p.tables.KartMemTable); };
  f.PlotGrid1.OnPaint = [&p](tv::form::Control&) { PaintSupplierChart(p); };
  f.PlotGrid2.OnPaint = [&p](tv::form::Control&) { PaintAccountChart(p); };
}

}  // namespace tv::cards
