/*
 * Keeps one form's controls under a root, with a name index and the adoption order. It routes key
 * presses through the focused control and the form's handlers inside the loop's Guard, and runs
 * Show and Close once each. Every visible change is reported through Changed, which bumps the
 * revision and calls the listener.
 */
#include "platform/form/form.h"

#include <stdexcept>

#include "platform/form/edit.h"
#include "platform/form/float_animation.h"

namespace tv::form {

// Marking the root as on this form lets Adopt accept it as a parent.
Form::Form(EventLoop& loop) : loop_(loop) { root_.form_ = this; }

Form::~Form() = default;

void Form::SetScreenSize(int w, int h) {
  if (w == screen_w_ && h == screen_h_) return;
  screen_w_ = w;
  screen_h_ = h;
  Changed(root_);
}

void Form::Adopt(Control& control, Control& parent, const Design& design) {
  if (control.Name().empty()) throw std::logic_error("a control needs a name");
  // A duplicate name throws before the control is linked to any parent.
  if (!by_name_.emplace(control.Name(), &control).second) {
    throw std::logic_error("two controls are named " + control.Name());
  }
  if (parent.form_ != this) throw std::logic_error("the parent of " + control.Name() + " is not on this form");
  control.form_ = this;
  control.parent_ = &parent;
  parent.children_.push_back(&control);
  controls_.push_back(&control);
  // The design is applied last, once the control knows its form and parent.
  control.ApplyDesign(design);
}

Control* Form::Find(std::string_view name) const {
  // The transparent comparator lets a string_view be looked up without building a string.
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

void Form::Realign() {
  // Parents come before their children, so each child is placed in its parent's final size.
  root_.LayOutChildren();
  for (Control* c : controls_) c->LayOutChildren();
}

void Form::SetFocus(Control* control) {
  // A control of another form is ignored; null clears the focus and repaints the root.
  if (control != nullptr && control->form_ != this) return;
  if (focused_ == control) return;
  Control* const losing = focused_;
  focused_ = control;
  // The control that loses the keyboard is painted again without its frame, caret and selection.
  if (losing != nullptr) Changed(*losing);
  // A field given the keyboard selects its text, so that typing replaces a prefilled value.
  if (control != nullptr && control->GetKind() == Kind::Edit) static_cast<Edit*>(control)->SelectAll();
  Changed(control != nullptr ? *control : root_);
}

void Form::KeyDown(int& key, char32_t& ch, unsigned shift) {
  const std::function<void()> press = [&] {
    // Guard catches a handler's exception, so the rest of this press is skipped while the caller
    // goes on.
    loop_.Guard([&] {
      if (Control* target = focused_; target != nullptr) {
        if (target->OnKeyDown) target->OnKeyDown(*target, key, ch, shift);
        // key and ch are references, so a handler that zeroes them consumes the press for the
        // later steps and for the caller.
        if ((key != 0 || ch != 0) && focused_ == target) target->EditKey(key, ch, shift);
      }
      if ((key != 0 || ch != 0) && OnKeyDown) OnKeyDown(root_, key, ch, shift);
    });
  };
  if (KeyAction)
    KeyAction(press);
  else
    press();
}

void Form::KeyUp(int& key, char32_t& ch, unsigned shift) {
  loop_.Guard([&] {
    if (Control* target = focused_; target != nullptr && target->OnKeyUp) target->OnKeyUp(*target, key, ch, shift);
    if ((key != 0 || ch != 0) && OnKeyUp) OnKeyUp(root_, key, ch, shift);
  });
}

void Form::PressKey(int key, char32_t ch, unsigned shift) {
  // Separate copies keep a key consumed on the way down from being lost on the way up.
  int down_key = key;
  char32_t down_ch = ch;
  KeyDown(down_key, down_ch, shift);
  int up_key = key;
  char32_t up_ch = ch;
  KeyUp(up_key, up_ch, shift);
}

void Form::Show() {
  if (shown_) return;
  shown_ = true;
  loop_.Guard([&] {
    if (OnShow) OnShow();
  });
  // OnShow runs before the auto-start pass, so it can still change which animations start.
  for (Control* c : controls_) {
    if (c->GetKind() != Kind::FloatAnimation) continue;
    auto* a = static_cast<FloatAnimation*>(c);
    if (a->AutoStart()) a->Start();
  }
  Changed(root_);
}

void Form::Activate() {
  loop_.Guard([&] {
    if (OnActivate) OnActivate();
  });
}

void Form::Close() {
  if (closed_) return;
  closed_ = true;
  loop_.Guard([&] {
    if (OnClose) OnClose();
  });
}

void Form::Minimize() {
  loop_.Guard([&] {
    if (OnMinimize) OnMinimize();
  });
}

void Form::SetChangeListener(std::function<void()> listener) {
  // An empty listener clears listener_ instead of being wrapped, because the wrapper would call an
  // empty std::function, which throws.
  if (!listener) {
    listener_ = nullptr;
    return;
  }
  listener_ = [listener = std::move(listener)](const Control&) { listener(); };
}

void Form::SetChangeListener(std::function<void(const Control&)> listener) { listener_ = std::move(listener); }

void Form::Changed(const Control& control) {
  ++revision_;
  if (listener_) listener_(control);
}

void Form::RunPaintHandlers() {
  for (Control* c : controls_) {
    if (c->OnPaint && c->Showing()) {
      // Each handler gets its own Guard, so one that throws does not stop the others.
      loop_.Guard([c] { c->OnPaint(*c); });
    }
  }
}

std::optional<std::string> Form::AskFile(const FileDialogRequest& request) {
  if (dialogs_ == nullptr) return std::nullopt;
  return dialogs_->Ask(request);
}

bool Form::AskReplace(const std::string& file) { return dialogs_ != nullptr && dialogs_->AskReplace(file); }

}  // namespace tv::form
