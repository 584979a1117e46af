/*
 * Returns the cell-draw handler shared by StringGrid3 and StringGrid6. For a painted row k it
 * reads record k of kart_uMemTable and chooses the row colour from the service's start and end
 * serials against the card month. It then fills columns 0 to 2 from the norm record found in
 * udobMemTable, or writes a placeholder when the norm code is not found. The lambda captures p by
 * reference, so the Program must outlive every grid the handler is attached to.
 */
#include "cards/service_grid.h"

#include "billing/row_reader.h"
#include "cards/card_month.h"
#include "platform/os/workstation_format.h"

namespace tv::cards {

tv::form::CellDrawHandler ServiceCellPainter(program::Program& p) {
  return [&p](tv::form::StringGrid& grid, tv::form::CellPaint& cell) {
    program::TForm1& f = p.form;
    MemTable& services = p.tables.kart_uMemTable;
    auto hold = services.Hold();
    // A service row being added and not saved yet has no key: nothing is painted meanwhile.
    if (services.Active() && !services.IsEmpty() && !services.FieldByName("i").AsString().empty() &&
        cell.row >= 1 && cell.row <= services.RecordCount()) {
      const auto month = CardMonth(p.tables);
      const int k = cell.row;
      enum { kNorm, kCoefficient, kStart, kEnd };
      const billing::RowReader row(services, {"kod_ud", "koif", "data_n", "data_k"});
      const auto start = SerialOf(row.Text(k, kStart));
      const std::string end_text = row.Text(k, kEnd);
      const auto end = SerialOf(end_text);
      bool whole_month = true;
      // A start after the month's first serial dn turns the row coral. For example, a month
      // starting on the 1st and a service starting on the 5th. With no card month, or a start that
      // cannot be read, the row stays cyan.
      if (month && start && *start > month->dn) whole_month = false;
      // An end on or before the month's last serial dk means the service stops inside the month.
      // An empty end text is an open-ended service and keeps the row cyan.
      if (month && !end_text.empty() && end && *end <= month->dk) whole_month = false;
      cell.color = whole_month ? tv::form::colors::LightCyan : tv::form::colors::LightCoral;

      MemTable& norms = p.tables.udobMemTable;
      auto norms_hold = norms.Hold();
      if (norms.Active() && norms.Locate("kod", {Value(row.Text(k, kNorm))})) {
        OwnerDrawnFont(cell);
        switch (cell.col) {
          case 0:
            cell.text = norms.FieldByName("name").AsString();
            cell.align = tv::form::TextAlign::Leading;
            break;
          case 1:
            cell.text = row.Text(k, kCoefficient);
            cell.align = tv::form::TextAlign::Center;
            break;
          case 2:
            cell.text = os::FormatMoney(norms.FieldByName("norm").AsValue().AsNumber().value_or(0));
            cell.align = tv::form::TextAlign::Center;
            break;
          default:
            break;
        }
      } else {
        // The placeholder goes into StringGrid3's first column whichever grid is being painted.
        // Only a paint of StringGrid3 copies it into the cell text.
        f.StringGrid3.SetCell(0, k, "Неизвестно");
        if (&grid == &f.StringGrid3) cell.text = f.StringGrid3.Cells(cell.col, k);
      }
    }
    // Runs on every paint call, even for header or skipped rows, so the tariff caption stays 10
    // below StringGrid3 as the grid's height changes.
    f.LabelTar.SetY(f.StringGrid3.Y() + f.StringGrid3.Height() + 10);
  };
}

}  // namespace tv::cards
