#pragma once
// Enter in the act number field: the act and invoice set of the open card's account printed, two copies
// of each document, under a number reserved first. Event thread.

#include <optional>
#include <string>

#include "program/program.h"

namespace tv::panels {

// The number below the next free one that the operator was asked about: Enter again on the same number
// prints the set under it. Forgotten by any other key in the field and when the panel opens.
struct ActRepeatQuestion {
  std::optional<int> asked;
  std::string told;  // the question as the notice panel shows it
};

// The question answered, declined or taken back by another key: forgotten, and off the notice panel, so
// that no later key is taken for its answer. Event thread.
void ForgetQuestion(program::Program& p, ActRepeatQuestion& question);

// True when the set was printed; false when it was refused or a repeat was asked about (told to the
// operator, nothing printed and the number untouched), or when printing failed after the number was
// reserved: then the operator is told the number is used up, which documents were printed and the next
// free number, and the panel offers that one.
bool PrintActSet(program::Program& p, ActRepeatQuestion& question);

}  // namespace tv::panels
