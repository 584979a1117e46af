#pragma once
// The program's form laid out for a screen of the given pixels, as the window lays it out before it shows
// it, for the tests that paint one of its panels at the screen sizes operators have.

#include <ostream>

#include "platform/form/screen_size.h"
#include "program/main_form.h"
#include "program/screen_layout.h"

namespace tv::view::testing {

struct Screen {
  int width, height;
};
inline void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Laid out and shown.
inline void ShowLaidOut(program::TForm1& form, const Screen& screen) {
  const tv::form::ScreenSize units = tv::form::LayoutScreen(screen.width, screen.height);
  form.SetScreenSize(units.width, units.height);
  program::ApplyScreenLayout(form);
  form.Show();
}

}  // namespace tv::view::testing
