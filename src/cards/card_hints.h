#pragma once
// The advice the card speaks as it opens, unless quiet mode is on: what the account's street suggests it
// lacks, then a suspicion of unmetered consumption, then a check of the residents (see neighbour_hints.h).
// The account is read from its row in kartdMemTable, the copy of the month's accounts taken after login,
// which is also the neighbours' set; an account that came after the copy was taken is read from the list's
// row instead and gets no neighbour advice. Event thread, inside the key press that opened the card.

#include <string>
#include <vector>

#include "program/program.h"

namespace tv::cards {

// The sentences for the account on KartMemTable's current row, in the order they are spoken. Throws
// std::runtime_error when a number of the account's row is no number.
std::vector<std::string> CardHints(program::Program& p);

// Speaks them, unless quiet mode is on. When a number fails to read nothing is spoken and the error goes on.
void SpeakCardHints(program::Program& p);

}  // namespace tv::cards
