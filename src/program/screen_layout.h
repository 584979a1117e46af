#pragma once
// The screen layout of form creation: hides what must not show at start, makes the login panel and the main
// screen transparent (they fade in), and places the main screen's boxes for a screen of the form's
// ScreenWidth x ScreenHeight. Docked controls (design) follow their parents at the end.

#include "program/main_form.h"

namespace tv::program {

void ApplyScreenLayout(TForm1& form);

}  // namespace tv::program
