#pragma once
// The status line of the wait picture (lstop), where a running job says what it is doing.

#include <string>

#include "program/program.h"

namespace tv::worker {

// Any thread: the text is posted to the event thread.
void ShowStatus(program::Program& p, std::string text);

}  // namespace tv::worker
