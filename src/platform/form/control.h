#pragma once
// The base of every control of the form: name, parent and children, position in the parent, size,
// visibility, opacity, enabled, font, and the key and paint events. Controls belong to the event thread:
// other threads post closures to it (event_loop.h) and never touch a control directly.
//
// Every setter that changes what is shown tells the form (Form::Changed), which tells the view to repaint.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/form/color.h"
#include "platform/form/design.h"
#include "platform/form/keys.h"

namespace tv::form {

class Form;

enum class Kind { Root, Edit, Memo, Label, Image, StringGrid, ListBox, CheckBox, PlotGrid, TimeEdit, FloatAnimation };
const char* KindName(Kind kind);

class Control {
 public:
  Control(std::string name, Kind kind);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  Kind GetKind() const { return kind_; }
  Form* OwnerForm() const { return form_; }
  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  double Opacity() const { return opacity_; }
  void SetOpacity(double v);  // clamped to 0..1

  // Position inside the parent (Position.X / Position.Y) and size.
  double X() const { return x_; }
  double Y() const { return y_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetX(double v);
  void SetY(double v);
  void SetPosition(double px, double py);
  void SetWidth(double v);
  void SetHeight(double v);
  void SetSize(double w, double h);

  // Docking: a docked child is placed inside its parent again whenever the parent's size changes (and by
  // Form::Realign after the design is built).
  tv::form::Dock GetDock() const { return dock_; }
  const tv::form::Margins& GetMargins() const { return margins_; }
  void SetDock(tv::form::Dock how, tv::form::Margins m = {});
  // Places the docked children inside this control's current size (a bottom-docked one keeps its height).
  void LayOutChildren();

  const Font& GetFont() const { return font_; }
  void SetFont(Font f);
  void SetFontSize(double size);
  Color FontColor() const { return font_color_; }  // colors::None: the view's default
  void SetFontColor(Color c);
  Color FillColor() const { return fill_color_; }  // colors::None: the view's default for the kind
  void SetFillColor(Color c);

  // Stacking among the siblings (stacking.h) and clipping of the children to this control's rectangle.
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  bool ClipsChildren() const { return clip_children_; }
  void SetClipChildren(bool v);

  // Shown on screen: this control and every parent visible.
  bool Showing() const;
  // Position on the form (sum of the parents' positions) and opacity as painted (product of the parents').
  double AbsoluteX() const;
  double AbsoluteY() const;
  double AbsoluteOpacity() const;

  // Keyboard focus (the form's active control).
  void SetFocus();
  bool IsFocused() const;

  // Events. OnKeyDown/OnKeyUp are the control's own handlers (Edit23KeyDown, Edit2KeyUp, ...), called first
  // while the control has the focus. OnPaint runs on the event thread before the control is painted
  // (Memo1Paint, PlotGrid1Paint); it may change the model.
  KeyHandler OnKeyDown;
  KeyHandler OnKeyUp;
  std::function<void(Control& sender)> OnPaint;

  // The control's own reaction to a key (insert the character, move the caret, move the selection...).
  // Sets key and/or ch to 0 for what it used; the default does nothing.
  virtual void EditKey(int& key, char32_t& ch, unsigned shift);

  // Design-time settings; each kind takes the fields that concern it.
  virtual void ApplyDesign(const Design& d);

  // Properties by name, as the driver's "show CONTROL PROP" and scripts read them: Visible, Enabled, Opacity,
  // X, Y, Width, Height, and each kind's own (Text, SelStart, ItemIndex, Cells[c,r], ...). nullopt: no such
  // property. DefaultProperty is what "show CONTROL" prints.
  virtual std::optional<std::string> Property(std::string_view prop) const;
  virtual std::string DefaultProperty() const { return "Visible"; }
  // Sets a number-valued property by name (what an animation drives); false when there is none.
  virtual bool SetFloatProperty(std::string_view prop, double value);

 protected:
  // Tells the owner form that something shown has changed.
  void Changed();
  // Sets a field and tells the form, only when the value really changes (so that paint handlers that set
  // the same values on every paint do not ask for another paint).
  template <class T, class U>
  void Assign(T& field, U&& value) {
    if (field == value) return;
    field = std::forward<U>(value);
    Changed();
  }

 private:
  friend class Form;
  std::string name_;
  Kind kind_;
  Form* form_ = nullptr;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  bool visible_ = true;
  bool enabled_ = true;
  double opacity_ = 1;
  double x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  tv::form::Dock dock_ = tv::form::Dock::None;
  tv::form::Margins margins_;
  Font font_;
  Color font_color_ = colors::None;
  Color fill_color_ = colors::None;
  int layer_ = 0;
  bool clip_children_ = false;
};

// Formats a number the way property texts show it: integers without a fraction, others with up to
// six significant decimals ("0.5", "683", "0.333333").
std::string FormatNumber(double v);
// The indices of an indexed property name: "Cells[2,5]" with name "Cells" gives {2, 5}; nullopt when prop is
// not name[...] or an index is not a whole number >= 0.
std::optional<std::vector<int>> IndexedProperty(std::string_view prop, std::string_view name);
// "$FFE0FFFF", as property texts show colours.
std::string ColorText(Color c);
// "True" / "False", as property texts show flags.
std::string BoolText(bool b);

}  // namespace tv::form
