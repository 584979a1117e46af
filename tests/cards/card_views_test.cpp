// The card index's grids and charts on the form model: SGrid, the owner-drawn cells and their colours
// against the selected month (March 2024), the list balance tint and the two charts' points.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "program/program.h"
#include "program/screen_layout.h"
#include "cards/balance_grid.h"
#include "cards/charts.h"
#include "cards/install_card_views.h"
#include "cards/meter_grids.h"
#include "memtable/rows.h"
#include "platform/form/font_metrics.h"
#include "platform/form/screen_size.h"
#include "platform/speech/recording_voice.h"

namespace tv::cards {
namespace {

using tv::form::colors::DimGrey;
using tv::form::colors::LightCoral;
using tv::form::colors::LightCyan;
using tv::testing::Load;

// Every named column gets the Text type, so meter and service values load exactly as typed, with
// either a point or a comma ("120.5", "10,25"), and the code under test must read both.
std::vector<Column> Texts(std::initializer_list<const char*> names) {
  std::vector<Column> out;
  for (const char* n : names) out.push_back({n, FieldType::Text});
  return out;
}

// Each test gets a fresh program with a recording voice and the card views installed. It also gets
// a single period row, one meter kind (ID 1, "ХВС") and one amenity (kod "1", "Вода", norm 3.5),
// which the dates, names and norms below are judged against.
class CardViews : public ::testing::Test {
 protected:
  CardViews() {
    InstallCardViews(p);
    Load(p.tables.PERIODMemTable, {{"ID", FieldType::Integer}, {"per", FieldType::Text}}, {{1, "k0324"}});
    Load(p.tables.pribuchMemTable, {{"ID", FieldType::Integer}, {"prib", FieldType::Text}}, {{1, "ХВС"}});
    Load(p.tables.udobMemTable, {{"kod", FieldType::Text}, {"name", FieldType::Text}, {"norm", FieldType::Float}},
         {{"1", "Вода", 3.5}});
  }
  // Replaces the whole meter table with the given rows, under the six text columns SGrid reads.
  void Meters(std::vector<std::vector<Value>> rows) {
    Load(p.tables.countsMemTable, Texts({"id", "pr_nach", "pr_count", "vm_pokn", "vm_pokk", "vm_dk"}), std::move(rows));
  }
  // Replaces the whole service table. The columns are the row's letter, amenity code, coefficient
  // and start and end dates, all as text.
  void Services(std::vector<std::vector<Value>> rows) {
    Load(p.tables.kart_uMemTable, Texts({"id", "i", "kod_ud", "koif", "data_n", "data_k"}), std::move(rows));
  }
  program::Program p{".", std::make_unique<speech::RecordingVoice>()};
};

// Row 1 is kind 1, read from 100 to 120.5 and dated on the month's last day. Row 2 is kind 9,
// which the book lacks, read from "10,25" to "11", so the difference is 0.75. Row 3 has zero
// readings and no date.
TEST_F(CardViews, SGridFillsBothMeterGrids) {
  Meters({{"7", "1", "1", "100", "120.5", "31.03.2024"},
          {"7", "2", "9", "10,25", "11", "01.04.2024"},
          {"7", "3", "1", "0", "0", ""}});
  // The cursor is put on record 2 before the fill, to show that SGrid leaves it there and selects
  // the matching row in StringGrid5.
  p.tables.countsMemTable.SetRecNo(2);
  SGrid(p);
  for (tv::form::StringGrid* g : {&p.form.StringGrid2, &p.form.StringGrid5}) {
    SCOPED_TRACE(g->Name());
    EXPECT_EQ(g->Height(), 88);
    EXPECT_EQ(g->Cells(0, 0), "Прибор");
    EXPECT_EQ(g->Cells(3, 0), "Разн.");
    EXPECT_EQ(g->Cells(0, 1), "1 ХВС");
    // Readings come out with a comma and two decimals whichever separator they were typed with.
    // The difference is 120.50 - 100.00 = 20.50.
    EXPECT_EQ(g->Cells(1, 1), "100,00");
    EXPECT_EQ(g->Cells(2, 1), "120,50");
    EXPECT_EQ(g->Cells(3, 1), "20,50");
    EXPECT_EQ(g->Cells(4, 1), "31.03.2024");
    EXPECT_EQ(g->Cells(0, 2), "");  // a meter kind the book lacks
    EXPECT_EQ(g->Cells(3, 2), "0,75");
    EXPECT_EQ(g->Column(0).width, 170);  // wide enough for "1 Промышленный"
    EXPECT_FALSE(g->ShowScrollBars());
  }
  EXPECT_EQ(p.form.Label34.Text(), "ПРИБОРЫ УЧЕТА НАЙДЕНО 3");
  EXPECT_EQ(p.form.Label46.Text(), "ПРИБОРЫ УЧЕТА НАЙДЕНО 3");
  EXPECT_EQ(p.tables.countsMemTable.RecNo(), 2);
  EXPECT_EQ(p.form.StringGrid5.Row(), 2);

  // Verification on the month's last day has run out; on the next month's first day it has not.
  EXPECT_EQ(p.form.StringGrid2.PaintCell(1, 1).color, LightCoral);
  // StringGrid5's row 2 is the meter dated 01.04.2024, which is still valid.
  EXPECT_EQ(p.form.StringGrid5.PaintCell(1, 2).color, LightCyan);
  const tv::form::CellPaint cell = p.form.StringGrid2.PaintCell(2, 1);
  EXPECT_EQ(cell.text, "120,50");
  EXPECT_EQ(cell.font.family, "Times New Roman");
  EXPECT_EQ(cell.font.size, 18);
  // Column 2 is painted in the grid's enlarged Times New Roman. The heading row is not overridden
  // and keeps an empty family.
  EXPECT_EQ(p.form.StringGrid2.PaintCell(0, 0).font.family, "");  // the heading row keeps the grid's look
}

// On both screens the card's meter grid and the meter panel's show whole the longest readings the bound of
// quantities leaves a meter (its column keeps eleven characters: "99999999,99"), and their difference below
// zero as well as above: each painted value, in the font it is painted in, fits inside its column's margins,
// and the columns inside the grid.
TEST_F(CardViews, MeterGridsShowTheLongestValuesWholeOnBothScreens) {
  // These are the widest readings: 99999999.99 has eleven characters. Row 2's difference is 12192
  // - 99999999.99 = -99987807.99, which has twelve characters with its sign.
  Meters({{"7", "1", "1", "0", "99999999.99", "31.03.2024"},
          {"7", "2", "1", "99999999.99", "12192", "01.04.2024"},
          {"7", "3", "1", "12192", "12345678.5", "01.04.2024"}});
  // Each pixel size is turned into form units before the layout is applied. The later label tests
  // pass the pixel size as it stands.
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
    const tv::form::ScreenSize units = tv::form::LayoutScreen(w, h);
    p.form.SetScreenSize(units.width, units.height);
    program::ApplyScreenLayout(p.form);
    SGrid(p);
    for (tv::form::StringGrid* g : {&p.form.StringGrid2, &p.form.StringGrid5}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + g->Name());
      EXPECT_EQ(g->Cells(2, 1), "99999999,99");
      EXPECT_EQ(g->Cells(3, 2), "-99987807,99");
      double right = 0;
      // The columns' widths, added up, must not run past the grid's own width.
      for (int c = 0; c < g->ColCount(); ++c) right += g->Column(c).width;
      EXPECT_LE(right, g->Width());
      // Text is measured at the grid font's pixel size, starting from the default size for a
      // StringGrid.
      const int px = tv::form::FontPx(g->GetFont(), tv::form::DefaultFontPx(tv::form::Kind::StringGrid));
      for (int row = 1; row < g->RowCount(); ++row)
        for (int col = 1; col <= 3; ++col) {
          const tv::form::CellPaint cell = g->PaintCell(col, row);
          // Each painted value must leave kTextMargin clear on both sides of its column.
          EXPECT_LE(tv::form::TextWidth(cell.text, cell.font, px), g->Column(col).width - 2 * tv::form::kTextMargin)
              << "\"" << cell.text << "\" in column " << col;
        }
    }
  }
}

// With no meters, both labels say none were found and both grids collapse to zero height.
TEST_F(CardViews, SGridWithoutMeters) {
  Meters({});
  SGrid(p);
  EXPECT_EQ(p.form.Label34.Text(), "ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ");
  EXPECT_EQ(p.form.Label46.Text(), "ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ");
  EXPECT_EQ(p.form.StringGrid2.Height(), 0);
  EXPECT_EQ(p.form.StringGrid5.Height(), 0);
}

// Row a starts on the 1st with no end, so it is LightCyan. Row b starts on the 2nd and row c ends
// on the 31st, so both are LightCoral. Row d ends on the next month's 1st, so it is LightCyan. Row
// e's amenity 77 is not in the book.
TEST_F(CardViews, ServiceRowsColouredByTheirDates) {
  Services({{"7", "a", "1", "1", "01.03.2024", ""},
            {"7", "b", "1", "0,5", "02.03.2024", ""},
            {"7", "c", "1", "1", "01.01.2024", "31.03.2024"},
            {"7", "d", "1", "1", "01.01.2024", "01.04.2024"},
            {"7", "e", "77", "1", "", ""}});
  tv::form::StringGrid& g = p.form.StringGrid3;
  // There is a heading row plus five rows, and rows 1 to 5 paint the service records a to e in
  // order.
  g.SetRowCount(6);
  EXPECT_EQ(g.PaintCell(0, 1).color, LightCyan);
  EXPECT_EQ(g.PaintCell(0, 2).color, LightCoral);  // starts on the 2nd
  EXPECT_EQ(g.PaintCell(0, 3).color, LightCoral);  // ends within the month
  EXPECT_EQ(g.PaintCell(0, 4).color, LightCyan);   // ends after it
  EXPECT_EQ(g.PaintCell(0, 1).text, "Вода");
  const tv::form::CellPaint koif = g.PaintCell(1, 2);
  EXPECT_EQ(koif.text, "0,5");
  EXPECT_EQ(koif.align, tv::form::TextAlign::Center);
  // Column 2 shows the norm of amenity 1 (3.5) as "3,50".
  EXPECT_EQ(g.PaintCell(2, 1).text, "3,50");
  EXPECT_EQ(g.PaintCell(0, 5).text, "Неизвестно");
  EXPECT_EQ(p.form.StringGrid6.PaintCell(0, 2).color, LightCoral);
  // The tariff label sits 10 units below the service grid's bottom edge, so it moves with the
  // grid's height.
  EXPECT_EQ(p.form.LabelTar.Y(), g.Y() + g.Height() + 10);

  // A row added and not saved yet: nothing is painted over the grid's own cells.
  p.tables.kart_uMemTable.Append();
  EXPECT_EQ(g.PaintCell(0, 1).text, "");
}

// The heading row puts the name trailing and the sum leading; body rows do the reverse. Body names
// are tinted DimGrey, while the heading keeps the grid's LightCyan.
TEST_F(CardViews, BalanceCells) {
  tv::form::StringGrid& g = p.form.StringGrid1;
  g.SetCell(0, 0, "Cальдо на 01,03");
  g.SetCell(0, 1, "  Водоснабжение:");
  const tv::form::CellPaint heading_name = g.PaintCell(0, 0), heading_sum = g.PaintCell(1, 0);
  EXPECT_EQ(heading_name.align, tv::form::TextAlign::Trailing);
  EXPECT_EQ(heading_sum.align, tv::form::TextAlign::Leading);
  EXPECT_EQ(heading_name.color, LightCyan);  // the grid's own colour
  const tv::form::CellPaint name = g.PaintCell(0, 1), sum = g.PaintCell(1, 1);
  EXPECT_EQ(name.color, DimGrey);
  EXPECT_EQ(name.align, tv::form::TextAlign::Leading);
  EXPECT_EQ(sum.align, tv::form::TextAlign::Trailing);
  EXPECT_EQ(sum.font.family, "Times New Roman");
}

// Up to 1000 there is no tint. Above that the opacity climbs in steps: 0.05 up to 5000, 0.1 above
// it, 0.2 at 20000, 0.3 at 40000, 0.4 at 80000 and 0.5 above 80000. Negative, empty and
// non-numeric values are not tinted, and both separators are read.
TEST(ListBalanceTint, Steps) {
  struct Step {
    const char* value;
    double opacity;
  };
  // 5000 itself stays at 0.05 and 5000.5 already takes 0.1, so each step starts just past its
  // bound.
  for (Step s : {Step{"1000", 0}, Step{"1000,01", 0.05}, Step{"5000", 0.05}, Step{"5000.5", 0.1}, Step{"20000", 0.2},
                 Step{"40000", 0.3}, Step{"80000", 0.4}, Step{"80000.01", 0.5}, Step{"-5000", 0}, Step{"", 0},
                 Step{"x", 0}}) {
    SCOPED_TRACE(s.value);
    tv::form::StringGrid list("Grid1");
    list.SetColCount(24);
    list.SetRowCount(1);
    list.SetCell(kListBalanceColumn, 0, s.value);
    list.OnDrawCell = PaintListBalanceCell;
    const tv::form::CellPaint cell = list.PaintCell(kListBalanceColumn, 0);
    EXPECT_EQ(cell.fill, s.opacity > 0 ? LightCoral : tv::form::colors::None);
    if (s.opacity > 0) {
      EXPECT_DOUBLE_EQ(cell.fill_opacity, s.opacity);
    }
    list.SetCell(22, 0, s.value);
    EXPECT_EQ(list.PaintCell(22, 0).fill, tv::form::colors::None);  // only the balance column
  }
}

TEST_F(CardViews, SupplierChartRepeatsTheLastMonth) {
  // Five months are loaded with a peak of 400 in March and a zero in April. The chart still draws
  // twelve points.
  Load(p.tables.grafMemTable, {{"mes", FieldType::Text}, {"nach", FieldType::Float}, {"opl", FieldType::Float}},
       {{"Январь 2024", 100.0, 0.0}, {"Февраль 2024", 200.0, 0.0}, {"Март 2024", 400.0, 0.0},
        {"Апрель 2024", 0.0, 0.0}, {"Май 2024", 50.5, 0.0}});
  tv::form::PlotGrid& chart = p.form.PlotGrid1;
  chart.SetSize(1300, 400);
  // PlotGrid1P is still unset here, so painting draws no series.
  chart.OnPaint(chart);
  EXPECT_TRUE(chart.Series().empty());  // not before the login's data are loaded

  p.g.PlotGrid1P = "11";
  chart.OnPaint(chart);
  ASSERT_EQ(chart.Series().size(), 1u);
  const auto& points = chart.Series()[0].points;
  ASSERT_EQ(points.size(), 12u);
  // On a 1300-wide chart the twelve points lie 100 apart, from x = 100 to 1200. The bottom is the
  // height less 4. The largest charge (400) rises 200 above it, so January's 100 sits at 396 - 50
  // = 346.
  const double step = 100, bottom = 400 - 4;
  const double ys[] = {bottom - 200 * 100 / 400.0, bottom - 200 * 200 / 400.0, bottom - 200, bottom,
                       bottom - 200 * 50.5 / 400};
  for (size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(points[i].x, step * static_cast<double>(i + 1));
    // Indexes above 4 are clamped, so June to December repeat May's 50.5.
    EXPECT_DOUBLE_EQ(points[i].y, ys[std::min<size_t>(i, 4)]);
  }
  EXPECT_EQ(chart.Series()[0].opacity, 0.7);
  // Labels hold the month name without its year, then "\r\n", then the charge with a comma
  // decimal.
  EXPECT_EQ(p.form.Label126.Text(), "Январь\r\n100");
  EXPECT_EQ(p.form.Label130.Text(), "Май\r\n50,5");
  EXPECT_EQ(p.form.Label145.Text(), "Май\r\n50,5");
  // February's label starts 40 left of its point at x = 200.
  EXPECT_DOUBLE_EQ(p.form.Label127.X(), 200 - 40);
  // Above the stretch of rising line it spans (half-way to March), not across it.
  EXPECT_DOUBLE_EQ(p.form.Label127.Y(), bottom - 150 - 40 - 4);
}

// A month label lies above or below the line, never across it, wherever the line leaves room for it.
TEST_F(CardViews, SupplierChartLabelsLieOffTheLine) {
  // The four shapes are a mid-year dip, a flat line, a steady rise and a steady fall.
  const std::vector<std::vector<double>> shapes = {
      {900, 880, 860, 700, 500, 400, 380, 385, 500, 700, 880, 905},
      {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
      {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200},
      {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100, 50, 0},
  };
  p.g.PlotGrid1P = "11";
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
    p.form.SetScreenSize(w, h);
    program::ApplyScreenLayout(p.form);
    for (const auto& charges : shapes) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", from " + std::to_string(charges[0]));
      std::vector<std::vector<Value>> rows;
      // Every row carries the same month name, because only the charges shape the line here.
      for (size_t m = 0; m < charges.size(); ++m) rows.push_back({"Март 2024", charges[m], 0.0});
      Load(p.tables.grafMemTable, {{"mes", FieldType::Text}, {"nach", FieldType::Float}, {"opl", FieldType::Float}},
           std::move(rows));
      p.form.PlotGrid1.OnPaint(p.form.PlotGrid1);
      const auto& points = p.form.PlotGrid1.Series().at(0).points;
      for (const tv::form::Label* label : SupplierChartLabels(p.form)) {
        std::string crossing;
        // Each segment is sampled at 1-unit steps across the label's horizontal span, and the
        // line's y is interpolated at each step. A y strictly inside the label's box counts as a
        // crossing, and the first one found ends the search for that label.
        for (size_t i = 0; i + 1 < points.size() && crossing.empty(); ++i) {
          const auto& a = points[i];
          const auto& b = points[i + 1];
          for (double x = std::max(a.x, label->X()); x <= std::min(b.x, label->X() + label->Width()); x += 1) {
            const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            if (y > label->Y() && y < label->Y() + label->Height()) {
              crossing = std::to_string(x) + "," + std::to_string(y);
              break;
            }
          }
        }
        EXPECT_EQ(crossing, "") << label->Name() << " at " << label->X() << "," << label->Y() << " crosses the line";
      }
    }
  }
}

// On both screens the twelve month labels keep clear of each other and inside the chart, wide enough
// for a month's name, however close the months' charges lie.
TEST_F(CardViews, SupplierChartLabelsKeepApartOnBothScreens) {
  // The labels print month names, so the real names are loaded to give them real widths.
  const char* names[] = {"Январь",   "Февраль", "Март",   "Апрель",  "Май",    "Июнь",
                         "Июль",     "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  const std::vector<std::vector<double>> shapes = {
      {900, 880, 860, 700, 500, 400, 380, 385, 500, 700, 880, 905},  // winter high, July and August alike
      {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
      {0, 1000, 0, 1000, 0, 1000, 0, 1000, 0, 1000, 0, 1000},
      {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200},
      {1234567.89, 1234000, 1230000, 0, 0, 1},  // six months closed: the last one repeats
  };
  p.g.PlotGrid1P = "11";
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
    p.form.SetScreenSize(w, h);
    program::ApplyScreenLayout(p.form);
    const tv::form::PlotGrid& chart = p.form.PlotGrid1;
    for (const auto& charges : shapes) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", from " + std::to_string(charges[0]));
      std::vector<std::vector<Value>> rows;
      for (size_t m = 0; m < charges.size(); ++m) rows.push_back({std::string(names[m]) + " 2024", charges[m], 0.0});
      Load(p.tables.grafMemTable, {{"mes", FieldType::Text}, {"nach", FieldType::Float}, {"opl", FieldType::Float}},
           std::move(rows));
      p.form.PlotGrid1.OnPaint(p.form.PlotGrid1);
      const auto labels = SupplierChartLabels(p.form);
      for (size_t i = 0; i < labels.size(); ++i) {
        const tv::form::Label& a = *labels[i];
        EXPECT_GE(a.Width(), 60) << a.Name();
        // Each label must lie wholly inside the chart.
        EXPECT_TRUE(a.X() >= 0 && a.Y() >= 0 && a.X() + a.Width() <= chart.Width() &&
                    a.Y() + a.Height() <= chart.Height())
            << a.Name() << " at " << a.X() << "," << a.Y() << " in " << chart.Width() << "x" << chart.Height();
        for (size_t j = i + 1; j < labels.size(); ++j) {
          const tv::form::Label& b = *labels[j];
          // Two labels are apart when they are separated along at least one axis. Shared edges
          // count as apart.
          const bool apart = a.X() + a.Width() <= b.X() || b.X() + b.Width() <= a.X() ||
                             a.Y() + a.Height() <= b.Y() || b.Y() + b.Height() <= a.Y();
          EXPECT_TRUE(apart) << a.Name() << " meets " << b.Name();
        }
      }
    }
  }
}

TEST_F(CardViews, AccountChartTakesTheValuesOnce) {
  tv::form::PlotGrid& chart = p.form.PlotGrid2;
  chart.SetSize(1300, 200);
  chart.OnPaint(chart);
  EXPECT_TRUE(chart.Series().empty());  // nothing before the first values

  // The gf text holds twelve comma-terminated values. Painting consumes it: it is cleared, and the
  // points are kept for later paints.
  p.g.gf = "0,10,250,50,0,0,0,0,0,0,0,5,";
  chart.OnPaint(chart);
  EXPECT_EQ(p.g.gf.Get(), "");
  ASSERT_EQ(chart.Series().size(), 1u);
  const auto points = chart.Series()[0].points;
  ASSERT_EQ(points.size(), 12u);
  // On a 200-high chart, 0 sits at the bottom (200) and 10 at 180, so each unit takes 2.
  EXPECT_DOUBLE_EQ(points[0].y, 200);
  EXPECT_DOUBLE_EQ(points[1].y, 180);
  // The point is drawn at the top, y = 0.
  EXPECT_DOUBLE_EQ(points[2].y, 0);  // 250 is drawn as 100
  EXPECT_DOUBLE_EQ(points[11].x, 1200);
  EXPECT_EQ(chart.Series()[0].opacity, 0.8);

  // gf is now empty, yet the stored points are drawn again unchanged.
  chart.OnPaint(chart);  // the stored points again
  EXPECT_EQ(chart.Series()[0].points[2].y, 0);
  EXPECT_EQ(chart.Series()[0].points[1].y, 180);
}

}  // namespace
}  // namespace tv::cards
