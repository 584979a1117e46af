#pragma once
// TForm1, the program's one form: every control of the design files (design/all.inc) as a typed member of
// its kind, adopted in design order under the form's root. The menus' tiles and highlights come from the
// menu tables (menus/all.inc) that the design files include where the tiles sit. Handlers are attached by
// the code of each subsystem (form.Edit23.OnKeyDown = ...; form.OnKeyDown = FormKeyDown).

#include "platform/form/controls.h"
#include "platform/form/form.h"

namespace tv::program {

class TForm1 : public tv::form::Form {
 public:
  explicit TForm1(tv::form::EventLoop& loop);

  // The parent of the top-level controls in the design files.
  tv::form::Control& root = Root();

#define CONTROL(kind, name, parent, ...) tv::form::kind name{#name};
#define MENU(name, panel, x, per_column)
#define MAIN_MENU(panel)
#define ITEM(constant, code, tile, highlight, caption, job) \
  tv::form::Image tile{#tile};                               \
  tv::form::Image highlight{#highlight};
#define MAIN_ITEM(constant, code, tile, highlight, label, caption, ...) \
  tv::form::Image tile{#tile};                                          \
  tv::form::Image highlight{#highlight};                                \
  tv::form::Label label{#label};
#define END_MENU
#include "program/design/all.inc"
#undef CONTROL
#undef MENU
#undef MAIN_MENU
#undef ITEM
#undef MAIN_ITEM
#undef END_MENU
};

}  // namespace tv::program
