#include "settings/book_panel.h"

#include <algorithm>

#include "platform/form/image.h"
#include "platform/os/workstation_format.h"
#include "settings/whole_book.h"

namespace tv::settings {
namespace {

constexpr double kRowHeight = 20;
// Top of the entry panel's first row; each row is 24 high.
constexpr double kFirstEntryRow = 43;
constexpr double kEntryRowHeight = 24;
// A long book's panel stands this far below the title's bar and above the bottom of the screen.
constexpr double kGapBelowTitle = 6;
constexpr double kGapAtBottom = 50;

std::string CellText(MemTable& t, const BookColumn& c) {
  const Field field = t.FieldByName(c.field);
  if (c.kind != FieldKind::Decimal) return field.AsString();
  const std::optional<double> x = field.AsValue().AsNumber();
  return x ? os::FormatFloat("0.000", *x) : field.AsString();
}

// The labels and fields of entry rows 1 to 8, top to bottom.
std::vector<std::pair<tv::form::Control*, tv::form::Control*>> EntryRows(program::TForm1& f) {
  return {{&f.Label248, &f.Edit104}, {&f.Label249, &f.Edit105}, {&f.Label250, &f.Edit107},
          {&f.Label251, &f.Edit108}, {&f.Label252, &f.Edit109}, {&f.Label253, &f.Edit110},
          {&f.Label254, &f.Edit111}, {&f.Label255, &f.CheckBox3}};
}

tv::form::Label* EntryLabel(program::TForm1& f, int row) {
  return static_cast<tv::form::Label*>(EntryRows(f)[static_cast<size_t>(row - 1)].first);
}

}  // namespace

std::vector<std::vector<std::string>> BookGridRows(program::Program& p, const Book& book) {
  WholeBook t(p.tables.*book.memtable);
  std::vector<std::vector<std::string>> rows;
  if (!t->Active()) return rows;
  for (t->First(); !t->Eof(); t->Next()) {
    std::vector<std::string>& row = rows.emplace_back(8);
    for (const BookColumn& c : book.columns) row[static_cast<size_t>(c.col)] = CellText(*t, c);
  }
  return rows;
}

int FillGrid(program::TForm1& f, const std::vector<const char*>& headings, const std::vector<double>& widths,
             const std::vector<std::vector<std::string>>& rows) {
  tv::form::StringGrid& g = f.StringGrid10;
  g.ClearCells();
  g.SetRowCount(std::max(kGridRows, static_cast<int>(rows.size()) + 1));
  // The heading row stays in view over the rows as they scroll; the bar tells where the shown rows lie.
  g.SetFixedRows(1);
  g.SetShowScrollBars(true);
  // Columns a book does not size keep the width they last had.
  for (size_t c = 0; c < widths.size(); ++c) g.SetColumnWidth(static_cast<int>(c), widths[c]);
  for (size_t c = 0; c < headings.size(); ++c)
    if (headings[c]) g.SetCell(static_cast<int>(c), 0, headings[c]);
  int r = 1;
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c)
      if (!row[c].empty()) g.SetCell(static_cast<int>(c), r, row[c]);
    ++r;
  }
  return static_cast<int>(rows.size());
}

int FillBookGrid(program::Program& p, const Book& book) {
  std::vector<const char*> headings(8, nullptr);
  for (const BookColumn& c : book.columns) headings[static_cast<size_t>(c.col)] = c.heading;
  return FillGrid(p.form, headings, book.widths(p.form.StringGrid10.Width()), BookGridRows(p, book));
}

void LayOutGridPanel(program::TForm1& f, int rows, double extra) {
  const double H = f.Height();
  // Below the title's bar: above it stand the open-tasks count and its caption, which a long book's panel,
  // centred on the screen, would cover.
  const double top = f.verh.AbsoluteY() + f.verh.Height() + kGapBelowTitle;
  double panel = 0;
  double grid = 0;
  if (kRowHeight * rows + 270 > H) {
    panel = H - top - kGapAtBottom;
    grid = panel - 60;
  } else {
    panel = kRowHeight * rows + 90 + extra;
    grid = kRowHeight * rows + 30 + extra;
  }
  // A short book's panel still holds its two commands beside the grid.
  panel = std::max(panel, kMinPanelHeight);
  f.imsprav.SetHeight(panel);
  f.StringGrid10.SetHeight(grid);
  // Centred across the form as well, so that the wide panel fits on a narrow screen.
  f.imsprav.SetX((f.Width() - f.imsprav.Width()) / 2 - f.fon.AbsoluteX());
  f.imsprav.SetY(std::max((H - panel) / 2, top) - f.fon.AbsoluteY());
}

void ShowGridPanel(program::TForm1& f) {
  f.ImNast.Hide();
  f.imsprav.Show();
}

void HideGridPanel(program::TForm1& f) {
  f.imsprav.Hide();
  f.ImNast.Show();  // with its tiles and the list of books as they were, the chart still hidden under it
}

void RaiseToMinimum(program::TForm1& f) {
  if (f.imsprav.Height() < kMinPanelHeight) f.imsprav.SetHeight(kMinPanelHeight);
}

void SelectGridRow(program::TForm1& f, int row) {
  f.StringGrid10.SetTopRow(0);
  f.StringGrid10.SetRow(row);
}

int GridRowOfId(program::TForm1& f, const std::string& id) {
  const tv::form::StringGrid& g = f.StringGrid10;
  for (int r = 1; r < g.RowCount(); ++r)
    if (!id.empty() && g.Cells(kIdColumn, r) == id) return r;
  return 0;
}

void LayOutEntryPanel(program::TForm1& f, const std::string& caption, int height) {
  f.Label245.SetText(caption);
  tv::form::Image& panel = f.Image327;
  panel.SetHeight(height);
  panel.SetX((f.imsprav.Width() - panel.Width()) / 2);
  panel.SetY(std::max(0.0, (f.imsprav.Height() - height) / 2));
  // The rows below the panel's height are cut off.
  int row = 0;
  for (auto [label, field] : EntryRows(f)) {
    const bool fits = kFirstEntryRow + kEntryRowHeight * (row + 1) <= height;
    label->SetVisible(fits);
    field->SetVisible(fits);
    ++row;
  }
}

void LayOutBookEntry(program::TForm1& f, const Book& book) {
  f.Label249.SetText(kNameLabel);
  for (const EntryRow& e : book.entries)
    if (!e.label.empty()) EntryLabel(f, e.row)->SetText(e.label);
  LayOutEntryPanel(f, book.caption, book.entry_height);
}

tv::form::Edit* EntryField(program::TForm1& f, int row) {
  switch (row) {
    case 3: return &f.Edit107;
    case 4: return &f.Edit108;
    case 5: return &f.Edit109;
    case 6: return &f.Edit110;
    case 7: return &f.Edit111;
    default: return nullptr;
  }
}

void FillEntryFromGrid(program::TForm1& f, const Book& book, int row) {
  const tv::form::StringGrid& g = f.StringGrid10;
  f.Edit104.SetText(g.Cells(kIdColumn, row));
  for (const EntryRow& e : book.entries) {
    if (tv::form::Edit* field = EntryField(f, e.row))
      field->SetText(g.Cells(e.grid_col, row));
    else
      f.CheckBox3.SetIsChecked(g.Cells(e.grid_col, row) == "1");
  }
  f.Edit105.SetText(g.Cells(1, row));
}

}  // namespace tv::settings
