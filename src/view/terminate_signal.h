#pragma once
// SIGTERM (the desktop's logout, the system's shutdown), SIGHUP (the terminal or session gone) and SIGINT
// (Ctrl+C in the terminal that started it) close the program as Esc on the main menu does.
// The signals are held blocked in every thread from the start of main (the database engine installs a
// handler of its own that would otherwise take it), and the Qt thread reads them from a signalfd: a signal
// that arrives before the window is up waits for it instead of being lost.

#include <functional>
#include <memory>

class QObject;

namespace tv::form {
class Form;
}  // namespace tv::form

namespace tv::view {

// Blocks those signals in the calling thread; called first in main, before any thread starts, so that every
// thread inherits the block.
void HoldTerminateSignal();

// Reads them for as long as the returned object lives: the form is closed, then `after` runs (the
// window follows it). Null when the signalfd cannot be made.
std::unique_ptr<QObject> CloseOnTerminate(tv::form::Form& form, std::function<void()> after);

}  // namespace tv::view
