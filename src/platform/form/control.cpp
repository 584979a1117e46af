/*
 * Holds what every form control shares: geometry, visibility, opacity, font, colours, layer,
 * docking, and the links to parent, children and form. Setters pass through Assign. A change of
 * size or docking lays out the children docked to a side again. Position, opacity and visibility
 * combine up the parent chain. Each control reports changes to its form and gives its values as
 * text by property name, and subclasses extend that list and fall back to Control::Property.
 */
#include "platform/form/control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/form/form.h"

namespace tv::form {

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Root: return "Form";
    case Kind::Edit: return "Edit";
    case Kind::Memo: return "Memo";
    case Kind::Label: return "Label";
    case Kind::Image: return "Image";
    case Kind::StringGrid: return "StringGrid";
    case Kind::ListBox: return "ListBox";
    case Kind::CheckBox: return "CheckBox";
    case Kind::PlotGrid: return "PlotGrid";
    case Kind::TimeEdit: return "TimeEdit";
    case Kind::FloatAnimation: return "FloatAnimation";
  }
  return "?";
}

std::string FormatNumber(double v) {
  // Whole numbers under 1e15 print without a fraction, so 3.0 gives "3". Others get six
  // significant digits: 0.125 gives "0.125" and 1234567.5 gives "1.23457e+06".
  if (std::isfinite(v) && v == std::round(v) && std::fabs(v) < 1e15) {
    return std::to_string(static_cast<long long>(v));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::optional<std::vector<int>> IndexedProperty(std::string_view prop, std::string_view name) {
  // "Cells[2, 5]" with name "Cells" gives {2, 5}. The text must start with the name and '[' and
  // end with ']', with at least one character between the brackets.
  if (prop.size() < name.size() + 3 || !prop.starts_with(name) || prop[name.size()] != '[' || !prop.ends_with("]")) {
    return std::nullopt;
  }
  std::string_view args = prop.substr(name.size() + 1, prop.size() - name.size() - 2);
  std::vector<int> out;
  int n = 0;
  bool digits = false;
  for (char c : args) {
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      digits = true;
    } else if (c == ',' && digits) {
      out.push_back(n);
      n = 0;
      digits = false;
    } else if (c != ' ') {
      return std::nullopt;
    }
  }
  // An empty list or a trailing comma leaves no pending digits and gives nothing.
  if (!digits) return std::nullopt;
  out.push_back(n);
  return out;
}

std::string ColorText(Color c) {
  char buf[16];
  // LightCyan gives "$FFE0FFFF".
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(c));
  return buf;
}

std::string BoolText(bool b) { return b ? "True" : "False"; }

Control::Control(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

Control::~Control() = default;

void Control::Changed() {
  // Changes are reported only once the control belongs to a form.
  if (form_ != nullptr) form_->Changed(*this);
}

void Control::SetVisible(bool v) { Assign(visible_, v); }
void Control::SetEnabled(bool v) { Assign(enabled_, v); }
void Control::SetOpacity(double v) { Assign(opacity_, std::clamp(v, 0.0, 1.0)); }
void Control::SetX(double v) { Assign(x_, v); }
void Control::SetY(double v) { Assign(y_, v); }
// A negative width becomes 0, and docked children are laid out again only when the width really
// changed.
void Control::SetWidth(double v) {
  const double was = width_;
  Assign(width_, std::max(0.0, v));
  if (width_ != was) LayOutChildren();
}

void Control::SetHeight(double v) {
  const double was = height_;
  Assign(height_, std::max(0.0, v));
  // An unchanged height triggers no layout at all, neither of the children nor of the parent.
  if (height_ == was) return;
  LayOutChildren();
  // A child docked to the bottom stays on its parent's bottom edge as it grows or shrinks.
  if (dock_ == Dock::Bottom && parent_ != nullptr) parent_->LayOutChildren();
}

// Client children fill this control inside their margins. Bottom children keep their own height
// and span the width: with a height of 100, a child 20 high and a bottom margin of 5 sits at y 75.
// Children resized here lay out their own docked children in turn.
void Control::LayOutChildren() {
  for (Control* c : children_) {
    const Margins& m = c->margins_;
    switch (c->dock_) {
      case Dock::None:
        break;
      case Dock::Client:
        c->SetPosition(m.left, m.top);
        c->SetSize(width_ - m.left - m.right, height_ - m.top - m.bottom);
        break;
      case Dock::Bottom:
        c->SetPosition(m.left, height_ - m.bottom - c->height_);
        c->SetWidth(width_ - m.left - m.right);
        break;
    }
  }
}
void Control::SetFontColor(Color c) { Assign(font_color_, c); }
void Control::SetFillColor(Color c) { Assign(fill_color_, c); }

void Control::SetLayer(int layer) { Assign(layer_, layer); }
void Control::SetClipChildren(bool v) { Assign(clip_children_, v); }

void Control::SetPosition(double px, double py) {
  SetX(px);
  SetY(py);
}

void Control::SetSize(double w, double h) {
  SetWidth(w);
  SetHeight(h);
}

// Stores the dock and margins and has the parent place this control again. The change is reported
// even when both values stay the same.
void Control::SetDock(tv::form::Dock how, tv::form::Margins m) {
  dock_ = how;
  margins_ = m;
  if (parent_ != nullptr) parent_->LayOutChildren();
  Changed();
}

void Control::SetFont(Font f) {
  // Only family, size and boldness are compared, and an equal font is neither stored nor reported.
  if (f.family == font_.family && f.size == font_.size && f.bold == font_.bold) return;
  font_ = std::move(f);
  Changed();
}

void Control::SetFontSize(double size) {
  Font f = font_;
  f.size = size;
  SetFont(std::move(f));
}

bool Control::Showing() const {
  // Hidden when this control or any ancestor is hidden.
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

// x_ is relative to the parent, so the absolute place sums it up the chain: a child at 10 inside a
// parent at 50 on a root at 0 sits at 60.
double Control::AbsoluteX() const {
  double x = 0;
  for (const Control* c = this; c != nullptr; c = c->parent_) x += c->x_;
  return x;
}

double Control::AbsoluteY() const {
  double y = 0;
  for (const Control* c = this; c != nullptr; c = c->parent_) y += c->y_;
  return y;
}

double Control::AbsoluteOpacity() const {
  double o = 1;
  // Opacities multiply: 0.5 inside 0.5 shows at 0.25.
  for (const Control* c = this; c != nullptr; c = c->parent_) o *= c->opacity_;
  return o;
}

void Control::SetFocus() {
  if (form_ != nullptr) form_->SetFocus(this);
}

bool Control::IsFocused() const { return form_ != nullptr && form_->Focused() == this; }

void Control::EditKey(int&, char32_t&, unsigned) {}

// Writes the fields directly, one Changed call at the end. Only opacity is clamped here, width and
// height are not, and docked children are not laid out.
void Control::ApplyDesign(const Design& d) {
  if (d.x) x_ = *d.x;
  if (d.y) y_ = *d.y;
  if (d.width) width_ = *d.width;
  if (d.height) height_ = *d.height;
  if (d.visible) visible_ = *d.visible;
  if (d.enabled) enabled_ = *d.enabled;
  if (d.opacity) opacity_ = std::clamp(*d.opacity, 0.0, 1.0);
  if (d.dock) dock_ = *d.dock;
  if (d.margins) margins_ = *d.margins;
  if (d.font_family) font_.family = *d.font_family;
  if (d.font_size) font_.size = *d.font_size;
  if (d.bold) font_.bold = *d.bold;
  if (d.font_color) font_color_ = *d.font_color;
  if (d.fill_color) fill_color_ = *d.fill_color;
  if (d.layer) layer_ = *d.layer;
  if (d.clip_children) clip_children_ = *d.clip_children;
  Changed();
}

// Gives nothing for a name Control does not know, which ends the chain of the subclasses'
// Property. Parent gives an empty text at the top of the tree.
std::optional<std::string> Control::Property(std::string_view prop) const {
  if (prop == "Visible") return BoolText(visible_);
  if (prop == "Enabled") return BoolText(enabled_);
  if (prop == "Showing") return BoolText(Showing());
  if (prop == "Focused" || prop == "IsFocused") return BoolText(IsFocused());
  if (prop == "Opacity") return FormatNumber(opacity_);
  if (prop == "X" || prop == "Position.X") return FormatNumber(x_);
  if (prop == "Y" || prop == "Position.Y") return FormatNumber(y_);
  if (prop == "Width") return FormatNumber(width_);
  if (prop == "Height") return FormatNumber(height_);
  if (prop == "FontColor") return ColorText(font_color_);
  if (prop == "FillColor") return ColorText(fill_color_);
  if (prop == "Parent") return parent_ != nullptr ? parent_->name_ : std::string();
  if (prop == "Kind") return std::string(KindName(kind_));
  if (prop == "Layer") return std::to_string(layer_);
  if (prop == "ClipChildren") return BoolText(clip_children_);
  return std::nullopt;
}

// Only these five numbers can be set by name, and they go through the setters, so clamping, layout
// and the change notice apply. Any other name gives false.
bool Control::SetFloatProperty(std::string_view prop, double value) {
  if (prop == "Opacity") {
    SetOpacity(value);
    return true;
  }
  if (prop == "X" || prop == "Position.X") {
    SetX(value);
    return true;
  }
  if (prop == "Y" || prop == "Position.Y") {
    SetY(value);
    return true;
  }
  if (prop == "Width") {
    SetWidth(value);
    return true;
  }
  if (prop == "Height") {
    SetHeight(value);
    return true;
  }
  return false;
}

}  // namespace tv::form
