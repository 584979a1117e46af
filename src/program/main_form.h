#pragma once
// TForm1, the program's one form: every control of the design files (design/all.inc) as a typed member of
// its kind, adopted in design order under the form's root. Handlers are attached by the code of each
// subsystem (form.Edit23.OnKeyDown = ...; form.OnKeyDown = FormKeyDown).

#include "platform/form/controls.h"
#include "platform/form/form.h"

namespace tv::program {

class TForm1 : public tv::form::Form {
 public:
  explicit TForm1(tv::form::EventLoop& loop);

  // The parent of the top-level controls in the design files.
  tv::form::Control& root = Root();

#define CONTROL(kind, name, parent, ...) tv::form::kind name{#name};
#include "program/design/all.inc"
#undef CONTROL
};

}  // namespace tv::program
