#pragma once
// The full-screen Qt window that shows the form model: it paints the visible controls, turns key presses into
// the model's key codes and characters, and runs the model's event loop (posted closures, timers, animations)
// on Qt's. The rest of the program never includes Qt; this header does not either.

#include <functional>
#include <string>

namespace tv::form {
class Form;
class EventLoop;
}  // namespace tv::form

namespace tv::view {

// Builds the program's form once Qt's event loop exists, so that its creation may already post closures, start
// timers and animations. Called exactly once, on the event thread; the form must outlive RunWindow.
using FormFactory = std::function<tv::form::Form&(tv::form::EventLoop& loop)>;

// Creates the application, builds the form through `make_form`, shows it full screen with the pointer hidden,
// runs the event loop until the form is closed, and returns the process exit code.
int RunWindow(int argc, char** argv, const FormFactory& make_form);

// Paints the form as the window would, scaled to width x height, and writes it as PNG. Works without a display:
// when no Qt application exists yet, one is made on the offscreen platform. Runs the form's paint handlers
// first (they may change the model), so it takes the form itself and must run on the event thread.
bool Screenshot(tv::form::Form& form, const std::string& png_path, int width, int height);

}  // namespace tv::view
