#pragma once
// The notice panel Imes2 as tall as its message: a message longer than the design's four lines makes the
// panel grow upwards from where the layout put its bottom edge, so that the whole text shows (the last
// instruction of a refusal is often the one that matters); a short one gives it back its design height.
// Event thread.

#include "program/main_form.h"

namespace tv::program {

// Sizes Imes2 and its label labmes2 for the label's text as it stands.
void FitNotice(TForm1& f);

// The height the label needs for its text, at its width.
double NoticeTextHeight(const TForm1& f);

}  // namespace tv::program
