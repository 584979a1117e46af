#pragma once
// Design-time settings of one control, written in the design files as a chain:
//   Design().At(20, 40).Size(200, 30).Filter("0123456789.").Hidden()
// Only what a line sets is applied; everything else keeps the control's default.

#include <optional>
#include <string>
#include <vector>

#include "platform/form/color.h"

namespace tv::form {

enum class TextAlign { Leading, Center, Trailing };

// How a picture is painted: a framed panel with a caption, a menu tile with its caption, a highlight that
// tints its parent, the full-screen background, or a plain picture (a named image such as the wait sign).
enum class ImageRole { Panel, Tile, Highlight, Background, Picture };

// Design-time docking inside the parent, applied by Form::Realign: Client fills the parent less the margins;
// Bottom keeps the control at the parent's bottom edge (less the bottom margin) across its width.
enum class Dock { None, Client, Bottom };

struct Margins {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct Font {
  std::string family;  // empty: the view's clean sans-serif; "Times New Roman": the serif face
  double size = 0;     // 0: the view's default size
  bool bold = false;
};

struct Design {
  std::optional<double> x, y, width, height;
  std::optional<bool> visible, enabled;
  std::optional<double> opacity;
  std::optional<std::string> text;  // text of edits, labels, memos and check boxes; caption of pictures
  std::optional<std::string> font_family;
  std::optional<double> font_size;
  std::optional<bool> bold;
  std::optional<Color> font_color, fill_color;
  std::optional<TextAlign> align;
  std::optional<bool> word_wrap, read_only, password, checked, scroll_bars, row_lines, header;
  std::optional<std::string> filter, prompt, picture;
  std::optional<int> max_length;
  std::optional<double> shrink_limit;  // an edit's smallest font size for a text to show whole
  std::optional<ImageRole> role;
  std::optional<int> row_count, col_count;
  std::optional<double> row_height, column_width;
  std::vector<std::string> columns;        // named grid columns (StringColumn1, ...), in order
  std::vector<double> column_widths;       // widths of the first columns, in order
  std::vector<std::string> items;          // list box items
  // FloatAnimation: the animated property of its parent, its values, duration in seconds, and whether it
  // starts by itself when the form shows.
  std::optional<std::string> property;
  std::optional<double> start_value, stop_value, duration;
  std::optional<bool> auto_start;
  std::optional<tv::form::Dock> dock;
  std::optional<tv::form::Margins> margins;
  std::optional<int> layer;
  std::optional<bool> clip_children;

  Design& At(double px, double py) { x = px; y = py; return *this; }
  Design& Size(double w, double h) { width = w; height = h; return *this; }
  Design& X(double v) { x = v; return *this; }
  Design& Y(double v) { y = v; return *this; }
  Design& Width(double v) { width = v; return *this; }
  Design& Height(double v) { height = v; return *this; }
  Design& Hidden() { visible = false; return *this; }
  Design& Disabled() { enabled = false; return *this; }
  Design& Opacity(double v) { opacity = v; return *this; }
  Design& Text(std::string v) { text = std::move(v); return *this; }
  Design& Caption(std::string v) { text = std::move(v); return *this; }
  Design& FontFamily(std::string v) { font_family = std::move(v); return *this; }
  Design& Serif() { font_family = "Times New Roman"; return *this; }
  Design& FontSize(double v) { font_size = v; return *this; }
  Design& Bold() { bold = true; return *this; }
  Design& FontColor(Color c) { font_color = c; return *this; }
  Design& Fill(Color c) { fill_color = c; return *this; }
  Design& Align(TextAlign a) { align = a; return *this; }
  Design& WordWrap() { word_wrap = true; return *this; }
  Design& ReadOnly() { read_only = true; return *this; }
  Design& Password() { password = true; return *this; }
  Design& Checked() { checked = true; return *this; }
  Design& NoScrollBars() { scroll_bars = false; return *this; }
  Design& RowLines() { row_lines = true; return *this; }
  Design& NoHeader() { header = false; return *this; }
  Design& Filter(std::string chars) { filter = std::move(chars); return *this; }
  Design& Prompt(std::string v) { prompt = std::move(v); return *this; }
  Design& MaxLength(int n) { max_length = n; return *this; }
  Design& ShrinkToFit(double smallest) { shrink_limit = smallest; return *this; }
  Design& Role(ImageRole r) { role = r; return *this; }
  Design& Picture(std::string name) { picture = std::move(name); return *this; }
  Design& Rows(int n) { row_count = n; return *this; }
  Design& Cols(int n) { col_count = n; return *this; }
  Design& RowHeight(double v) { row_height = v; return *this; }
  Design& ColumnWidth(double v) { column_width = v; return *this; }
  Design& Columns(std::vector<std::string> names) { columns = std::move(names); return *this; }
  Design& ColumnWidths(std::vector<double> widths) { column_widths = std::move(widths); return *this; }
  Design& Items(std::vector<std::string> v) { items = std::move(v); return *this; }
  Design& Animate(std::string prop, double from, double to, double seconds) {
    property = std::move(prop);
    start_value = from;
    stop_value = to;
    duration = seconds;
    return *this;
  }
  Design& AutoStart() { auto_start = true; return *this; }
  // Stacking among the siblings: a higher layer is painted over a lower one, whatever the order of the
  // lines; siblings of one layer are painted in the order they are declared.
  Design& Layer(int n) { layer = n; return *this; }
  // The control's own rectangle decides what of its children shows (a panel whose height hides rows).
  Design& ClipChildren() { clip_children = true; return *this; }
  Design& DockTo(tv::form::Dock how, tv::form::Margins m = {}) {
    dock = how;
    margins = m;
    return *this;
  }
};

}  // namespace tv::form
