// The other controls' own behaviour and their properties by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/form/controls.h"
#include "platform/form/form.h"

namespace tv::form {
namespace {

class ControlsTest : public ::testing::Test {
 protected:
  // The form is built on the loop, so the loop must be declared first to be constructed before it.
  EventLoop loop;
  Form form{loop};
};

TEST_F(ControlsTest, MemoLinesTextAndEditing) {
  Memo memo{"Memo14"};
  form.Adopt(memo, form.Root());
  // Both "\r\n" and "\n" split lines, and Text joins the lines back with "\n" alone.
  memo.SetText("first\r\nsecond\nthird");
  EXPECT_EQ(memo.LineCount(), 3);
  EXPECT_EQ(memo.Text(), "first\nsecond\nthird");
  memo.ClearLines();
  memo.SetFocus();
  for (char32_t c : std::u32string(U"ab")) form.PressKey(KeyCodeOfChar(c), c);
  form.PressKey(vk::Enter);
  // The memo inserts the character that comes with the key, not the key code: 'C' with U'в' types
  // "в".
  form.PressKey('C', U'в');
  EXPECT_EQ(memo.Text(), "ab\nв");
  form.PressKey(vk::Home);
  // Home put the caret at the start of "в", so Backspace joins it onto "ab" and leaves the caret
  // after "ab", at 2.
  form.PressKey(vk::Backspace);
  EXPECT_EQ(memo.Text(), "abв");
  EXPECT_EQ(memo.CaretPos(), 2);
  EXPECT_EQ(*memo.Property("Lines[0]"), "abв");
  // After the join only one line is left, and an index past it gives no value rather than an empty
  // string.
  EXPECT_FALSE(memo.Property("Lines[1]").has_value());
}

TEST_F(ControlsTest, ReadOnlyMemoLetsEnterGoOnToTheForm) {
  Memo memo{"Memo8"};
  // Being read-only, the memo leaves Enter unhandled, so the key reaches the form's OnKeyDown and
  // adds no line.
  form.Adopt(memo, form.Root(), Design().ReadOnly());
  memo.SetFocus();
  int seen = 0;
  form.OnKeyDown = [&](Control&, int& key, char32_t&, unsigned) { seen = key; };
  form.PressKey(vk::Enter);
  EXPECT_EQ(seen, vk::Enter);
  EXPECT_EQ(memo.LineCount(), 0);
}

TEST_F(ControlsTest, MemoGoToTextEndAndScrollProperty) {
  Memo memo{"Memo1"};
  form.Adopt(memo, form.Root());
  memo.AddLine("one");
  memo.AddLine("two");
  memo.GoToTextEnd();
  EXPECT_EQ(memo.CaretLine(), 1);
  EXPECT_EQ(memo.CaretPos(), 3);
  EXPECT_TRUE(memo.ScrolledToEnd());
  // Setting the scroll bar's value by name moves ScrollY to 40, which is no longer the end.
  EXPECT_TRUE(memo.SetFloatProperty("VScrollBar.Value", 40));
  EXPECT_EQ(memo.ScrollY(), 40);
  EXPECT_FALSE(memo.ScrolledToEnd());
}

TEST_F(ControlsTest, ListBoxMovesItsSelectionAndConsumesTheKeys) {
  ListBox list{"ListBox1"};
  form.Adopt(list, form.Root(), Design().Size(200, 60));
  list.SetItems({"Первый", "Второй", "Третий", "Четвёртый", "Пятый"});
  list.SetItemIndex(0);
  list.SetFocus();
  int form_keys = 0;
  // The handler counts every key that reaches the form and clears it. The count then shows which
  // keys the list kept for itself.
  form.OnKeyDown = [&](Control&, int& key, char32_t&, unsigned) {
    ++form_keys;
    key = 0;
  };
  form.PressKey(vk::Down);
  form.PressKey(vk::Down);
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(list.Selected(), "Третий");
  EXPECT_EQ(list.TopIndex(), 0);
  form.PressKey(vk::End);
  EXPECT_EQ(list.ItemIndex(), 4);
  EXPECT_EQ(list.TopIndex(), 2);  // three items fit in 60 points
  form.PressKey(vk::Down);
  // Down on the last item and Up on the first leave the index where it is.
  EXPECT_EQ(list.ItemIndex(), 4);
  form.PressKey(vk::Home);
  form.PressKey(vk::Up);
  EXPECT_EQ(list.ItemIndex(), 0);
  EXPECT_EQ(form_keys, 0);
  // Enter is not a list key, so it goes on to the form.
  form.PressKey(vk::Enter);
  EXPECT_EQ(form_keys, 1);
  EXPECT_EQ(*list.Property("Items[1]"), "Второй");
  EXPECT_EQ(*list.Property("Count"), "5");
  list.Clear();
  EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(ControlsTest, ListBoxItemColourHook) {
  ListBox list{"ListBox5"};
  form.Adopt(list, form.Root(), Design().FontColor(colors::LightCyan));
  list.SetItems({"a", "b"});
  // With no OnItemColor hook, an item takes the design's font colour. Once set, the hook's answer
  // decides.
  EXPECT_EQ(list.ItemColor(1), colors::LightCyan);
  list.OnItemColor = [](const ListBox&, int i) { return i == 1 ? colors::LightCoral : colors::LightCyan; };
  EXPECT_EQ(list.ItemColor(0), colors::LightCyan);
  EXPECT_EQ(list.ItemColor(1), colors::LightCoral);
}

TEST_F(ControlsTest, GridCellsColumnsAndSelection) {
  StringGrid grid{"StringGrid1"};
  form.Adopt(grid, form.Root(),
             Design().Size(300, 105).Columns({"StringColumn1", "StringColumn2"}).ColumnWidths({200}).Rows(100).RowHeight(21));
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.ColumnIndex("StringColumn2"), 1);
  EXPECT_EQ(grid.Column(0).width, 200);
  EXPECT_EQ(grid.RowCount(), 100);
  grid.SetCell(1, 0, "1 234,50");
  EXPECT_EQ(grid.Cells(1, 0), "1 234,50");
  EXPECT_EQ(*grid.Property("Cells[1,0]"), "1 234,50");
  // Reading a cell outside the grid gives an empty string.
  EXPECT_EQ(grid.Cells(5, 500), "");
  grid.SetFocus();
  grid.SetRow(0);
  form.PressKey(vk::PageDown);
  EXPECT_EQ(grid.Row(), 3);  // four rows fit below the heading row; a page keeps one in view
  form.PressKey(vk::End);
  EXPECT_EQ(grid.Row(), 99);
  // End selects the last row, 99, and scrolls so that it is the last of four rows in view: 99 - 4
  // + 1 = 96.
  EXPECT_EQ(grid.TopRow(), 96);
  form.PressKey(vk::Home);
  EXPECT_EQ(grid.TopRow(), 0);
  grid.ClearCells();
  EXPECT_EQ(grid.Cells(1, 0), "");
}

// A heading kept as row 0 stays in view while the rows under it scroll; only whole rows are in view.
TEST_F(ControlsTest, GridFixedRowStaysInViewAndOnlyWholeRowsShow) {
  StringGrid grid{"StringGrid3"};
  // 150 high with rows of 20 and no heading band: the fixed row and six whole scrolling rows, not a seventh
  // cut in half.
  form.Adopt(grid, form.Root(), Design().Size(300, 150).Cols(3).Rows(1000).RowHeight(20).NoHeader());
  grid.SetFixedRows(1);
  grid.SetCell(0, 0, "Код");
  for (int r = 1; r <= 150; ++r) grid.SetCell(1, r, "Улица " + std::to_string(r));
  // Below the fixed row of 20 there are 130 points, which is 6.5 rows, so six whole rows scroll.
  EXPECT_EQ(grid.VisibleRowCount(), 6);
  EXPECT_EQ(grid.TopRow(), 1) << "the first scrolling row";
  // The fixed rows come first, then the scrolling rows from TopRow.
  EXPECT_EQ(grid.RowsInView(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // The count includes the fixed row 0 and rows 1 to 150.
  EXPECT_EQ(grid.WrittenRowCount(), 151);

  grid.SetRow(104);
  // Selecting 104 scrolls just far enough to make it the last of six scrolling rows: 104 - 6 + 1 =
  // 99.
  EXPECT_EQ(grid.RowsInView(), (std::vector<int>{0, 99, 100, 101, 102, 103, 104}));
  EXPECT_EQ(*grid.Property("LastRowInView"), "104");
  // Selecting the fixed row scrolls nothing; the top of the scrolling rows never reaches into it.
  grid.SetRow(0);
  EXPECT_EQ(grid.TopRow(), 99);
  grid.SetTopRow(0);
  EXPECT_EQ(grid.TopRow(), 1);
  // Row 3 is already among rows 1 to 6, so the top stays at 1.
  grid.SetRow(3);
  EXPECT_EQ(grid.RowsInView().front(), 0);
  EXPECT_EQ(grid.RowsInView()[1], 1);

  // Without fixed rows the same grid shows seven whole rows from the top row.
  grid.SetFixedRows(0);
  grid.SetTopRow(0);
  // Without a fixed row, all 150 points scroll: 7.5 rows, so seven whole rows.
  EXPECT_EQ(grid.RowsInView(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  grid.ClearCells();
  // ClearCells also forgets which rows were written.
  EXPECT_EQ(grid.WrittenRowCount(), 0);
}

TEST_F(ControlsTest, GridOwnerDrawingChangesWhatIsPainted) {
  StringGrid grid{"StringGrid2"};
  form.Adopt(grid, form.Root(), Design().Cols(5).FontColor(colors::LightCyan));
  grid.SetCell(0, 1, "1 Холодная вода");
  // With no OnDrawCell, a cell is painted in the design's font colour.
  EXPECT_EQ(grid.PaintCell(0, 1).color, colors::LightCyan);
  // PaintCell passes each cell through the hook, which may change its colour, font and fill. This
  // hook leaves row 0 alone.
  grid.OnDrawCell = [](StringGrid&, CellPaint& cell) {
    if (cell.row > 0) {
      cell.color = colors::LightCoral;
      cell.font.family = "Times New Roman";
      cell.font.size = 18;
      cell.fill = colors::LightCoral;
      cell.fill_opacity = 0.4;
    }
  };
  CellPaint p = grid.PaintCell(0, 1);
  EXPECT_EQ(p.text, "1 Холодная вода");
  EXPECT_EQ(p.color, colors::LightCoral);
  EXPECT_EQ(p.font.size, 18);
  EXPECT_DOUBLE_EQ(p.fill_opacity, 0.4);
  EXPECT_EQ(grid.PaintCell(0, 0).color, colors::LightCyan);
}

TEST_F(ControlsTest, CheckBoxTogglesWithSpace) {
  CheckBox box{"CheckBox1"};
  form.Adopt(box, form.Root(), Design().Text("д"));
  box.SetFocus();
  // Space toggles the box, and its IsChecked property reads "True". Enter on the next line does
  // not toggle it back.
  form.PressKey(vk::Space, U' ');
  EXPECT_TRUE(box.IsChecked());
  EXPECT_EQ(*box.Property("IsChecked"), "True");
  form.PressKey(vk::Enter);
  EXPECT_TRUE(box.IsChecked());
}

TEST_F(ControlsTest, TimeEditShowsTheLongTimeFormat) {
  TimeEdit t{"TimeEdit1"};
  form.Adopt(t, form.Root());
  t.SetTime(9, 5, 7);
  // Each field is padded to two digits.
  EXPECT_EQ(t.Text(), "09:05:07");
}

TEST_F(ControlsTest, PlotGridSeriesAsProperty) {
  PlotGrid chart{"PlotGrid1"};
  form.Adopt(chart, form.Root());
  chart.AddSeries(PlotSeries{{{10, 20}, {20.5, 30}}, colors::LightCyan, 2, 0.7});
  // A series' points read as "x,y" pairs joined by spaces, with a '.' decimal point.
  EXPECT_EQ(*chart.Property("Points[0]"), "10,20 20.5,30");
  EXPECT_EQ(*chart.Property("SeriesCount"), "1");
}

TEST_F(ControlsTest, CommonPropertiesByName) {
  Image panel{"pass"};
  Label caption{"Label2"};
  form.Adopt(panel, form.Root(), Design().At(10, 20).Size(440, 240).Opacity(0.25).Caption("ПАРАМЕТРЫ"));
  form.Adopt(caption, panel, Design().At(5, 6).Text("TARVELON"));
  EXPECT_EQ(*panel.Property("Visible"), "True");
  EXPECT_EQ(*panel.Property("Opacity"), "0.25");
  EXPECT_EQ(*panel.Property("X"), "10");
  EXPECT_EQ(*panel.Property("Position.Y"), "20");
  EXPECT_EQ(*panel.Property("Width"), "440");
  EXPECT_EQ(*panel.Property("Caption"), "ПАРАМЕТРЫ");
  EXPECT_EQ(*caption.Property("Text"), "TARVELON");
  EXPECT_EQ(*caption.Property("Parent"), "pass");
  EXPECT_FALSE(caption.Property("Nonsense").has_value());
  // Positions add up through the parent: the panel's 10 plus the caption's 5 gives 15. The opacity
  // the caption shows is the panel's 0.25.
  EXPECT_EQ(caption.AbsoluteX(), 15);
  EXPECT_DOUBLE_EQ(caption.AbsoluteOpacity(), 0.25);
  panel.Hide();
  // Hiding the parent hides the child from view, yet the child's own Visible stays "True".
  EXPECT_FALSE(caption.Showing());
  EXPECT_EQ(*caption.Property("Visible"), "True");
}

TEST_F(ControlsTest, IndexedPropertyNames) {
  // A space after the comma is accepted.
  EXPECT_EQ(IndexedProperty("Cells[2, 15]", "Cells"), (std::vector<int>{2, 15}));
  EXPECT_EQ(IndexedProperty("Items[0]", "Items"), (std::vector<int>{0}));
  // An empty index, a trailing comma, a negative or non-digit index, a missing bracket or a
  // different name all give no value.
  for (const char* bad : {"Cells[]", "Cells[1,]", "Cells[-1,2]", "Cells[a]", "Cells", "Cellsx[1]"}) {
    EXPECT_FALSE(IndexedProperty(bad, "Cells").has_value()) << bad;
  }
}

}  // namespace
}  // namespace tv::form
