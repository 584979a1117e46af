#pragma once
// The message line Edit2 holds the keyboard under every menu, list and card of the main screen, whose key
// handlers act on the keys it passes on; it takes typing only on the main menu, where the operator writes
// to the board. Anywhere else, a refusal there included, typed characters go nowhere and the line shows no
// caret: text meant for a panel, field or list never reaches the board with the next Enter.

#include <string_view>

#include "program/program.h"

namespace tv::dispatch {

// Whether the state code puts the operator on the main menu (or on the main screen before its menu is on),
// a running job's "f" mark aside.
bool LineTakesTyping(std::string_view focus);

// The line read-only unless it takes typing. Runs before the line's own editing of a key, after the form's
// handler of a key and before every paint (the worker and the loaders change the state code too).
void FollowLineTyping(program::Program& p);

}  // namespace tv::dispatch
