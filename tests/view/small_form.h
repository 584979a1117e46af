#pragma once
// A form of a few controls for the window's tests: a panel holding an edit, and a label on the form.

#include "platform/form/controls.h"
#include "platform/form/form.h"

namespace tv::view::testing {

class SmallForm : public tv::form::Form {
 public:
  explicit SmallForm(tv::form::EventLoop& loop) : Form(loop) {
    using tv::form::Design;
    SetSize(800, 600);
    Adopt(panel, Root(), Design().Role(tv::form::ImageRole::Panel).At(200, 150).Size(400, 240));
    Adopt(edit, panel, Design().At(30, 60).Size(340, 40).FontSize(20));
    Adopt(label, Root(), Design().At(20, 20).Size(300, 30).Text("Готово"));
  }

  tv::form::Image panel{"panel"};
  tv::form::Edit edit{"edit"};
  tv::form::Label label{"label"};
};

}  // namespace tv::view::testing
