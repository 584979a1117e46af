#pragma once
// The one-slot spoken queue smsGolos: the feed puts other users' message texts there; whenever the message
// memo Memo1 repaints, the text is spoken asynchronously and the slot emptied. A second text that arrives
// before the repaint replaces the first.

#include "program/program.h"

namespace tv::notify {

void Memo1Paint(program::Program& p);

}  // namespace tv::notify
