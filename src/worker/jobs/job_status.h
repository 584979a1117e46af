#pragma once
// The status line of the wait picture (lstop), where a running job says what it is doing, and the
// refusals a job tells the operator.

#include <string>

#include "program/program.h"

namespace tv::worker {

// The status of a job that makes the operator wait.
inline constexpr const char* kWaitStatus = "Подождите..";

// Any thread: the text is posted to the event thread.
void ShowStatus(program::Program& p, std::string text);
// Any thread: a refusal or a stop told as every refusal is (shown, spoken, in mes), the detail beneath.
void Tell(program::Program& p, std::string text, std::string detail = {});

}  // namespace tv::worker
