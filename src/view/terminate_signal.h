#pragma once
// SIGTERM (the desktop's logout, the system's shutdown) closes the program as Esc on the main menu does: the
// signal handler only writes to a pipe, and the Qt thread, woken by it, closes the form and then the window.

#include <functional>
#include <memory>

class QObject;

namespace tv::form {
class Form;
}  // namespace tv::form

namespace tv::view {

// Installs the handler for as long as the returned object lives; `after` runs once the form is closed (the
// window follows it). Null when the pipe cannot be made (the signal then keeps its default action).
std::unique_ptr<QObject> CloseOnTerminate(tv::form::Form& form, std::function<void()> after);

}  // namespace tv::view
