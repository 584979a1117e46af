/*
 * Builds every control of the main form from the design list, each under its parent.
 */
#include "app/main_form.h"

namespace tv::app {

TForm1::TForm1(tv::form::EventLoop& loop) : Form(loop) {
  using namespace tv::form;
#define CONTROL(kind, name, parent, ...) Adopt(name, parent, Design() __VA_ARGS__);
#include "app/design/all.inc"
#undef CONTROL
}

}  // namespace tv::app
