#pragma once
// The form: every control by name under one root, the keyboard focus, the routing of key presses, the
// life events (show, activate, close), change notification for the view, and the paint pass.
//
// Order of processing of one key press (KeyDown):
//   1. the focused control's OnKeyDown handler;
//   2. the control's own editing (EditKey), when the key code or the character is still non-zero and the
//      control still has the focus (a handler that moved the focus has taken the press away from it);
//   3. the form's OnKeyDown (FormKeyDown), only while the key code or the character is still non-zero.
// A handler consumes a key by setting the code (and the character) to 0. KeyUp runs the focused control's
// OnKeyUp and then the form's OnKeyUp the same way (there is no editing on release). Exceptions of the
// handlers go to the event loop's exception handler; the press ends there.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form/control.h"
#include "platform/form/event_loop.h"
#include "platform/form/file_dialog.h"

namespace tv::form {

class Form {
 public:
  explicit Form(EventLoop& loop);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  EventLoop& Loop() { return loop_; }

  // The form's client area; top-level controls are its children. Its size is the form's size.
  Control& Root() { return root_; }
  const Control& Root() const { return root_; }
  double Width() const { return root_.Width(); }
  double Height() const { return root_.Height(); }
  void SetSize(double w, double h) { root_.SetSize(w, h); }
  // The logical screen size (the screen service); the window sets it, the driver keeps the default.
  int ScreenWidth() const { return screen_w_; }
  int ScreenHeight() const { return screen_h_; }
  void SetScreenSize(int w, int h);

  // Makes control a child of parent, applies its design and registers it by name (names are unique).
  void Adopt(Control& control, Control& parent, const Design& design = {});
  Control* Find(std::string_view name) const;
  // Every control in the order it was adopted (parents before their children).
  const std::vector<Control*>& Controls() const { return controls_; }

  // Places every docked control inside its parent's current size (parents first). Call after sizes change.
  void Realign();

  // Keyboard focus: the form's active control (any control, also a label). An edit that gets it selects its
  // whole text.
  Control* Focused() const { return focused_; }
  Control* ActiveControl() const { return focused_; }
  void SetFocus(Control* control);

  // Key events of the whole form (FormKeyDown), after the focused control.
  KeyHandler OnKeyDown;
  KeyHandler OnKeyUp;
  // Runs the handlers of one key press (given as `press`): the program takes each press as one operator
  // action, whose outcome it tells once. Empty: the press runs as it is.
  std::function<void(const std::function<void()>& press)> KeyAction;
  // Routes one key press / release (see the order above).
  void KeyDown(int& key, char32_t& ch, unsigned shift = kNoShift);
  void KeyUp(int& key, char32_t& ch, unsigned shift = kNoShift);
  // Convenience for the driver and the tests: press and release.
  void PressKey(int key, char32_t ch = 0, unsigned shift = kNoShift);

  // Life events. Show: OnShow, then the animations marked AutoStart start. Activate: OnActivate (every
  // time the window becomes active). Close: OnClose once, then the window (or the driver) ends the loop.
  std::function<void()> OnShow;
  std::function<void()> OnActivate;
  std::function<void()> OnClose;
  std::function<void()> OnMinimize;  // the window minimises itself (F1)
  void Show();
  void Activate();
  void Close();
  bool Shown() const { return shown_; }
  bool Closed() const { return closed_; }
  // Asks the window to minimise (headless: only OnMinimize's effect).
  void Minimize();

  // Change notification: Revision grows with every change of anything shown; the listener (the view's
  // repaint request) is called on the event thread after each change.
  std::uint64_t Revision() const { return revision_; }
  void SetChangeListener(std::function<void()> listener);
  // The same, told which control changed (the form's root for the form itself), so that a view can repaint
  // only its place.
  void SetChangeListener(std::function<void(const Control&)> listener);
  void Changed(const Control& control);

  // Runs OnPaint of every showing control that has one, parents first (the view calls it before it
  // paints; the driver after each step, so paint handlers run headless too).
  void RunPaintHandlers();

  // File dialogs (the window's or the driver's answers); without them every dialog is cancelled.
  void SetFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }
  std::optional<std::string> AskFile(const FileDialogRequest& request);
  // Without dialogs the answer is no: nothing is replaced unasked.
  bool AskReplace(const std::string& file);

 private:
  EventLoop& loop_;
  Control root_{"", Kind::Root};
  std::vector<Control*> controls_;
  std::map<std::string, Control*, std::less<>> by_name_;
  Control* focused_ = nullptr;
  int screen_w_ = 1920;
  int screen_h_ = 1080;
  bool shown_ = false;
  bool closed_ = false;
  std::uint64_t revision_ = 0;
  std::function<void(const Control&)> listener_;
  FileDialogs* dialogs_ = nullptr;
};

}  // namespace tv::form
