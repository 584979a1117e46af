#include "platform/form/visibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "platform/form/controls.h"
#include "platform/form/font_metrics.h"
#include "platform/form/form.h"
#include "platform/form/stacking.h"

namespace tv::form {
namespace {

// Overlaps and overflows below this many units are antialiasing, not a cut.
constexpr double kSlack = 0.5;

std::string Units(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// Paints a surface of its own over whatever lies below (a label, a check box and a highlight paint only
// their marks or a tint, and a picture without a name or fill only groups its children).
bool Opaque(const Control& c) {
  switch (c.GetKind()) {
    case Kind::Edit:
    case Kind::Memo:
    case Kind::TimeEdit:
    case Kind::StringGrid:
    case Kind::ListBox:
    case Kind::PlotGrid:
      return true;
    case Kind::Image: {
      const auto& image = static_cast<const Image&>(c);
      switch (image.Role()) {
        case ImageRole::Highlight:
          return false;
        case ImageRole::Picture:
          // A named picture is an icon beside a caption (the wait sign stops the check altogether).
          return image.FillColor() != colors::None;
        default:
          return true;
      }
    }
    default:
      return false;
  }
}

const Control* PanelOf(const Control& c) {
  for (const Control* p = c.Parent(); p != nullptr; p = p->Parent()) {
    if (p->GetKind() == Kind::Image && static_cast<const Image*>(p)->Role() == ImageRole::Panel) return p;
  }
  return nullptr;
}

class Checker {
 public:
  explicit Checker(Form& form) : form_(form), painted_(PaintedInOrder(form)) {}

  std::vector<VisibilityProblem> Run() {
    for (const Control* c : painted_) {
      if (c->GetKind() == Kind::Image && static_cast<const Image*>(c)->Picture() == "wait") return {};
    }
    std::vector<const Control*> cursor;
    if (const Control* f = form_.Focused(); f != nullptr && f->Parent() != nullptr && Painted(*f)) cursor.push_back(f);
    // The cursor on a command (a highlight) while the keyboard rests outside every panel (on the message
    // line): the highlight painted last, unless a panel lies over it. Menus opened from a menu item keep the
    // item's highlight shown under them as the trail of the way in.
    if (cursor.empty() || PanelOf(*cursor.front()) == nullptr) {
      for (auto it = painted_.rbegin(); it != painted_.rend(); ++it) {
        if ((*it)->GetKind() != Kind::Image || static_cast<const Image*>(*it)->Role() != ImageRole::Highlight) continue;
        if (!UnderPanel(it.base() - 1)) cursor.push_back(*it);
        break;
      }
    }
    std::set<const Control*> panels;
    for (const Control* c : cursor) {
      Check(*c, nullptr);
      if (const Control* panel = PanelOf(*c); panel != nullptr) panels.insert(panel);
    }
    for (const Control* c : painted_) {
      if (!IsInput(*c) || std::find(cursor.begin(), cursor.end(), c) != cursor.end()) continue;
      for (const Control* panel : panels) {
        if (IsWithin(*c, *panel)) {
          Check(*c, panel);
          break;
        }
      }
    }
    CheckPanelChildren();
    return std::move(problems_);
  }

 private:
  // A panel painted after the control lies over it.
  bool UnderPanel(std::vector<const Control*>::const_iterator at) const {
    const Rect place = FormRect(**at);
    for (auto it = at + 1; it != painted_.end(); ++it) {
      const Control& over = **it;
      if (over.GetKind() != Kind::Image || static_cast<const Image&>(over).Role() != ImageRole::Panel) continue;
      const Rect both = Intersect(ShownRect(over), place);
      if (both.w > kSlack && both.h > kSlack && !IsWithin(**at, over)) return true;
    }
    return false;
  }

  // Every panel on screen holds its children: none lies (partly) outside it, over what is beside it. A child
  // that a clipping panel hides whole is not shown (the plain search panel hides its extended part); a panel
  // in a panel is a drop-down or a box of its own, laid over whatever lies there.
  void CheckPanelChildren() {
    const auto is_panel = [](const Control& c) {
      return c.GetKind() == Kind::Image && static_cast<const Image&>(c).Role() == ImageRole::Panel;
    };
    for (const Control* panel : painted_) {
      if (!is_panel(*panel)) continue;
      const Rect outer = FormRect(*panel);
      for (const Control* child : panel->Children()) {
        if (!Painted(*child) || child->GetKind() == Kind::FloatAnimation || is_panel(*child)) continue;
        // A list dropped down under its field may reach past its panel, as a drop-down does.
        if (child->GetKind() == Kind::StringGrid || child->GetKind() == Kind::ListBox) continue;
        const Rect inner = FormRect(*child);
        if (inner.Empty() || Contains(outer, inner, kSlack)) continue;
        if (panel->ClipsChildren() && Intersect(outer, inner).Empty()) continue;
        Report(*child, "outside its panel " + panel->Name());
      }
    }
  }

  void Report(const Control& c, std::string what) { problems_.push_back({&c, std::move(what)}); }

  // own_panel: a field of that panel may lie under the panel's own drop-downs (pick lists), not under
  // anything else; the keyboard's and the cursor's controls (nullptr) under nothing.
  void Check(const Control& c, const Control* own_panel) {
    const Rect whole = FormRect(c);
    const Control* cut_by = nullptr;
    const Rect shown = ShownRect(c, &cut_by);
    // A field its panel clips away whole is not shown (the plain search panel hides its extended part).
    if (own_panel != nullptr && shown.Empty()) return;
    if (!Contains(shown, whole, kSlack)) {
      Report(c, "cut by " + (cut_by == nullptr || cut_by->Parent() == nullptr ? std::string("the screen's edge")
                                                                             : cut_by->Name()));
    }
    const auto at = std::find(painted_.begin(), painted_.end(), &c);
    for (auto it = at == painted_.end() ? at : at + 1; it != painted_.end(); ++it) {
      const Control& over = **it;
      if (!Opaque(over) || IsWithin(over, c)) continue;
      if (own_panel != nullptr && IsWithin(over, *own_panel)) continue;
      const Rect both = Intersect(ShownRect(over), shown);
      if (both.w > kSlack && both.h > kSlack) {
        Report(c, "covered by " + over.Name());
        break;
      }
    }
    CheckTexts(c);
  }

  void Fits(const Control& c, std::string_view text, double width, double room) {
    if (!text.empty() && width > room + kSlack) {
      Report(c, "text \"" + std::string(text) + "\" needs " + Units(width) + ", has " + Units(std::max(0.0, room)));
    }
  }

  void LinesFit(const Control& c, const std::string& text, double room) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      const std::string_view line(text.data() + start, end - start);
      Fits(c, line, TextWidth(c, line), room);
      if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
      start = end + 1;
    }
  }

  void CheckTexts(const Control& c) {
    switch (c.GetKind()) {
      case Kind::Edit: {
        const auto& edit = static_cast<const Edit&>(c);
        // A path field still too wide at its smallest letters is painted scrolled to its end, where the path
        // names its file: it shows what it is for.
        if (edit.ShrinkLimit() > 0) break;
        const std::string shown = edit.DisplayText();
        Fits(c, shown, TextWidth(c, shown), c.Width() - 2 * kTextMargin);
        break;
      }
      case Kind::TimeEdit: {
        const std::string shown = static_cast<const TimeEdit&>(c).Text();
        Fits(c, shown, TextWidth(c, shown), c.Width() - 2 * kTextMargin);
        break;
      }
      case Kind::CheckBox: {
        const auto& box = static_cast<const CheckBox&>(c);
        const double side = std::min(18.0, std::max(10.0, c.Height() - 4));
        Fits(c, box.Text(), TextWidth(c, box.Text()), c.Width() - side - 9);
        break;
      }
      case Kind::Label: {
        const auto& label = static_cast<const Label&>(c);
        if (!label.WordWrap()) LinesFit(c, label.Text(), c.Width());
        break;
      }
      case Kind::Memo: {
        const auto& memo = static_cast<const Memo&>(c);
        if (memo.WordWrap()) break;
        const double bar = memo.ShowScrollBars() ? 8 : 0;
        for (const std::string& line : memo.Lines()) Fits(c, line, TextWidth(c, line), c.Width() - 2 * kTextMargin - bar);
        break;
      }
      case Kind::ListBox: {
        const auto& list = static_cast<const ListBox&>(c);
        const double inner = c.Width() - 4;
        const double item = list.ItemWidth() > 0 ? std::min(list.ItemWidth(), inner) : inner;
        const double step = std::max(1.0, list.ItemHeight());
        int index = std::max(0, list.TopIndex());
        for (double y = 0; index < list.Count() && y < c.Height(); ++index, y += step) {
          const std::string& text = list.Items()[static_cast<size_t>(index)];
          Fits(c, text, TextWidth(c, text), item - 2 * kTextMargin);
          if (y + step > c.Height() + kSlack) {
            Report(c, "item \"" + text + "\" cut at the bottom: needs " + Units(y + step) + ", has " + Units(c.Height()));
          }
        }
        break;
      }
      case Kind::StringGrid:
        CheckGrid(static_cast<const StringGrid&>(c));
        break;
      case Kind::Image:
        CheckHighlight(static_cast<const Image&>(c));
        break;
      default:
        break;
    }
  }

  void CheckGrid(const StringGrid& grid) {
    // Cells are asked as the view asks them: the grid's owner drawing may change their texts.
    auto& g = const_cast<StringGrid&>(grid);
    const double inner_w = grid.Width() - 2;
    const int px = FontPx(grid.GetFont(), DefaultFontPx(Kind::StringGrid));
    if (grid.ShowHeader()) {
      Font heading = grid.GetFont();
      heading.bold = true;
      for (const auto& column : grid.Columns()) {
        if (column.visible) Fits(grid, column.header, TextWidth(column.header, heading, px), column.width - 2 * kTextMargin);
      }
    }
    for (const int row : grid.RowsInView()) {
      double x = 0;
      for (int col = 0; col < grid.ColCount(); ++col) {
        const auto& column = grid.Column(col);
        if (!column.visible) continue;
        const double left = x;
        x += column.width;
        if (left >= inner_w) break;
        const CellPaint cell = g.PaintCell(col, row);
        if (cell.text.empty()) continue;
        const bool own_font = cell.font.family.empty() && cell.font.size <= 0 && !cell.font.bold;
        const double width = own_font ? TextWidth(cell.text, grid.GetFont(), px) : TextWidth(cell.text, cell.font, px);
        Fits(grid, cell.text, width, std::min(column.width, inner_w - left) - 2 * kTextMargin);
      }
    }
  }

  // The cursor on a command: the caption under its highlight (its tile's, or a label laid at its place).
  void CheckHighlight(const Image& highlight) {
    if (highlight.Role() != ImageRole::Highlight || highlight.Parent() == nullptr) return;
    const Control& parent = *highlight.Parent();
    if (parent.GetKind() == Kind::Image) {
      const auto& tile = static_cast<const Image&>(parent);
      if (tile.Role() == ImageRole::Tile && !tile.Caption().empty()) {
        // The tile's caption: bold, letter-spaced, sized by the tile's height unless its font sets a size.
        const int px = static_cast<int>(std::clamp(tile.Height() * 0.3, 13.0, 20.0));
        Font font = tile.GetFont();
        double spacing = 0;
        if (font.size <= 0) {
          font = Font{"", 0, true};
          spacing = 1.2;
        }
        Fits(tile, tile.Caption(), TextWidth(tile.Caption(), font, px, spacing), tile.Width() - 4 * kTextMargin);
      }
    }
    const Rect mark = FormRect(highlight);
    for (const Control* sibling : parent.Children()) {
      if (sibling->GetKind() != Kind::Label || !Painted(*sibling)) continue;
      const Rect both = Intersect(FormRect(*sibling), mark);
      if (both.w > kSlack && both.h > kSlack) CheckTexts(*sibling);
    }
  }

  Form& form_;
  std::vector<const Control*> painted_;
  std::vector<VisibilityProblem> problems_;
};

}  // namespace

Rect WordsRect(const Control& c) {
  Rect words;
  if (c.GetKind() == Kind::Label) {
    const auto& label = static_cast<const Label&>(c);
    if (label.Text().empty()) return {};
    const Rect whole = ShownRect(c);
    const Rect own = FormRect(c);
    // Lines as the view lays them: each as wide as its text, elided (or wrapped) at the label's width, set
    // by the alignment; one line centred in the height, several from the top.
    double width = 0;
    int lines = 0;
    const std::string& text = label.Text();
    for (size_t start = 0; start <= text.size();) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      const double line = TextWidth(c, std::string_view(text).substr(start, end - start));
      width = std::max(width, line);
      lines += label.WordWrap() && own.w > 0 ? std::max(1, static_cast<int>(std::ceil(line / own.w))) : 1;
      if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
      start = end + 1;
    }
    width = std::min(width, own.w);
    const double height = std::min(own.h, FontPx(c.GetFont(), DefaultFontPx(Kind::Label)) * kLineSpacing * lines);
    words.w = width;
    words.h = height;
    words.x = label.Align() == TextAlign::Leading ? own.x
              : label.Align() == TextAlign::Center ? own.x + (own.w - width) / 2
                                                    : own.Right() - width;
    words.y = lines > 1 ? own.y : own.y + (own.h - height) / 2;
    return Intersect(words, whole);
  }
  if (c.GetKind() == Kind::Image) {
    const auto& image = static_cast<const Image&>(c);
    if (image.Role() == ImageRole::Tile && !image.Caption().empty()) return ShownRect(c);
  }
  return {};
}

std::vector<VisibilityProblem> CheckVisibility(Form& form) { return Checker(form).Run(); }

std::vector<VisibilityProblem> CheckHalfCoveredWords(const Form& form) {
  const std::vector<const Control*> painted = PaintedInOrder(form);
  std::vector<VisibilityProblem> problems;
  for (auto at = painted.begin(); at != painted.end(); ++at) {
    const Rect words = WordsRect(**at);
    if (words.Empty()) continue;
    for (auto it = at + 1; it != painted.end(); ++it) {
      const Control& over = **it;
      if (over.GetKind() != Kind::Image || static_cast<const Image&>(over).Role() != ImageRole::Panel) continue;
      if (IsWithin(**at, over)) continue;
      const Rect cover = ShownRect(over);
      if (Contains(cover, words, kSlack)) break;  // hidden whole: what lies over it later does not matter
      const Rect both = Intersect(cover, words);
      if (both.w > kSlack && both.h > kSlack) {
        problems.push_back({*at, "half covered by " + over.Name()});
        break;
      }
    }
  }
  return problems;
}

bool IsInput(const Control& c) {
  switch (c.GetKind()) {
    case Kind::Edit:
    case Kind::Memo:
    case Kind::CheckBox:
    case Kind::TimeEdit:
    case Kind::StringGrid:
    case Kind::ListBox:
      return true;
    default:
      return false;
  }
}

bool IsWithin(const Control& c, const Control& ancestor) {
  for (const Control* p = &c; p != nullptr; p = p->Parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

}  // namespace tv::form
