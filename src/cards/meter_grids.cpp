#include "cards/meter_grids.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "billing/charge_rules.h"
#include "cards/card_month.h"
#include "platform/form/font_metrics.h"
#include "platform/os/workstation_format.h"
#include "platform/value/money.h"

namespace tv::cards {

namespace {

constexpr int kVerificationColumn = 4;

// Readings are stored with a point (or a comma) and shown with two decimals in the workstation's format.
std::string ReadingText(const Value& v) {
  const std::optional<double> x = v.AsNumber();
  return x ? os::FormatMoney(*x) : v.AsText();
}

constexpr double kMeterColumnWidth = 170;
constexpr double kReadingColumnWidth = 80, kDifferenceColumnWidth = 60;

// A column of readings (or of their difference) as wide as the widest value it may show, painted in the
// cells' font: the bound of quantities, below zero too for a difference (a meter's previous reading may lie
// above its current one), so that no reading is cut at the column's edge.
double ValueColumnWidth(double narrowest, double widest_value) {
  tv::form::CellPaint cell;
  OwnerDrawnFont(cell);
  const double text = tv::form::TextWidth(os::FormatMoney(widest_value), cell.font,
                                          tv::form::DefaultFontPx(tv::form::Kind::StringGrid));
  return std::max(narrowest, std::ceil(text + 2 * tv::form::kTextMargin));
}

}  // namespace

void PlaceTariffCaption(program::TForm1& f) { f.LabelTar.SetY(f.StringGrid3.Y() + f.StringGrid3.Height() + 10); }

void SGrid(program::Program& p) {
  program::TForm1& f = p.form;
  MemTable& counts = p.tables.countsMemTable;
  std::initializer_list<tv::form::StringGrid*> grids = {&f.StringGrid5, &f.StringGrid2};
  static const double reading_width = ValueColumnWidth(kReadingColumnWidth, kLargestQuantity),
                      difference_width = ValueColumnWidth(kDifferenceColumnWidth, -kLargestQuantity);
  for (tv::form::StringGrid* g : grids) {
    g->SetShowScrollBars(false);
    g->ClearCells();
    // The meter's column holds its number and kind whole ("1 Промышленный").
    g->SetColumnWidth(0, kMeterColumnWidth);
    for (int c : {1, 2}) g->SetColumnWidth(c, reading_width);
    g->SetColumnWidth(3, difference_width);
    g->SetCell(0, 0, "Прибор");
    g->SetCell(1, 0, "Пред.");
    g->SetCell(2, 0, "Тек.");
    g->SetCell(3, 0, "Разн.");
  }

  auto hold = counts.Hold();
  const int n = counts.Active() ? counts.RecordCount() : 0;
  f.StringGrid5.SetHeight(20.0 * n + n + 25);
  for (tv::form::StringGrid* g : grids) g->SetRowCount(n + 1);
  const int current = counts.RecNo();
  if (n > 0) {
    auto col = [&](const char* name) { return counts.FieldByName(name); };
    Field kind = col("pr_nach"), meter_kind = col("pr_count"), previous = col("vm_pokn"), now = col("vm_pokk"),
          deadline = col("vm_dk");
    int r = 1;
    for (counts.First(); !counts.Eof(); counts.Next(), ++r) {
      std::string name;
      {
        MemTable& kinds = p.tables.pribuchMemTable;
        auto kinds_hold = kinds.Hold();
        if (kinds.Active() && kinds.Locate("id", {meter_kind.AsValue()}))
          name = kind.AsString() + " " + kinds.FieldByName("prib").AsString();
      }
      const Value before = previous.AsValue(), after = now.AsValue();
      std::string difference;
      if (auto a = after.AsNumber(), b = before.AsNumber(); a && b) difference = os::FormatMoney(billing::ReadingsQuantity(*b, *a));
      for (tv::form::StringGrid* g : grids) {
        g->SetCell(0, r, name);
        g->SetCell(1, r, ReadingText(before));
        g->SetCell(2, r, ReadingText(after));
        g->SetCell(3, r, difference);
        g->SetCell(kVerificationColumn, r, deadline.AsString());
      }
    }
    counts.SetRecNo(current);
  }
  f.StringGrid5.SetRow(current);

  if (n > 0) {
    const std::string caption = "ПРИБОРЫ УЧЕТА НАЙДЕНО " + std::to_string(n);
    f.Label46.SetText(caption);
    f.Label34.SetText(caption);
    for (tv::form::StringGrid* g : grids) g->SetHeight(20.0 * n + n + 25);
  } else {
    f.Label46.SetText("ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ");
    f.Label34.SetText("ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ");
    for (tv::form::StringGrid* g : grids) g->SetHeight(0);
  }
}

tv::form::CellDrawHandler MeterCellPainter(program::Program& p, tv::form::StringGrid& source, bool only_with_meters) {
  return [&p, &source, only_with_meters](tv::form::StringGrid&, tv::form::CellPaint& cell) {
    const bool paint = cell.row > 0 && !(only_with_meters && p.tables.countsMemTable.IsEmpty());
    if (paint) {
      cell.text = source.Cells(cell.col, cell.row);
      const std::string deadline = source.Cells(kVerificationColumn, cell.row);
      if (!deadline.empty()) {
        const auto month = CardMonth(p.tables);
        const auto date = SerialOf(deadline);
        // A verification date on the month's last day or earlier has run out.
        if (month && date) cell.color = *date >= month->dk ? tv::form::colors::LightCyan : tv::form::colors::LightCoral;
      }
      OwnerDrawnFont(cell);
      cell.align = tv::form::TextAlign::Leading;
    }
    if (only_with_meters) PlaceTariffCaption(p.form);
  };
}

}  // namespace tv::cards
