#pragma once
// The full-screen Qt window that shows the form model: it paints the visible controls, turns key presses into
// the model's key codes and characters, and runs the model's event loop (posted closures, timers, animations)
// on Qt's. The rest of the program never includes Qt; this header does not either.

#include <string>

namespace tv::form {
class Form;
}  // namespace tv::form

namespace tv::view {

// Creates the application on the calling thread (the thread of form.Loop()) unless one exists, sets the form's screen size (and
// its size, when it has none) to the primary screen (laid out in the units of platform/form/screen_size.h and
// shown scaled to fit), shows the window full screen with the pointer hidden and
// calls form.Show(); then runs form.Loop() inside Qt's event loop until the form is closed (Esc on a start-up
// field, or the window closed, or SIGTERM), and returns the process exit code. Tasks posted before the call run at once.
int RunWindow(tv::form::Form& form, int argc, char** argv);

// Paints the form as the window would, scaled to width x height, and writes it as PNG. Works without a display:
// when no Qt application exists yet, one is made on the offscreen platform. Runs the form's paint handlers
// first (they may change the model), so it takes the form itself and must run on the event thread.
bool Screenshot(tv::form::Form& form, const std::string& png_path, int width, int height);

}  // namespace tv::view
