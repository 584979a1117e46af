#include "program/main_form.h"

namespace tv::program {

TForm1::TForm1(tv::form::EventLoop& loop) : Form(loop) {
  using namespace tv::form;
#define CONTROL(kind, name, parent, ...) Adopt(name, parent, Design() __VA_ARGS__);
#include "program/design/all.inc"
#undef CONTROL
}

}  // namespace tv::program
