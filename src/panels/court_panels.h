#pragma once
// Panels of the card's print menu that take a document's values before the worker makes it: the
// pre-court claim's sum ("613", job 14), the court application ("614", job 15) with its four values kept
// in 1.txt and the owner's name declined, and the act number of the act and invoice set ("615").

#include <string>

#include "dispatch/dispatcher.h"
#include "program/program.h"

namespace tv::panels {

// The account's debt as the panels offer it: the sum of its opening balances, "0.00".
std::string CardDebt(program::Program& p);

void AttachCourtPanels(program::Program& p, dispatch::Dispatcher& keys);

}  // namespace tv::panels
