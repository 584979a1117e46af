#pragma once
// The open-tasks counter Tarvo: once after each login (started by the account loader) it copies the
// month's accounts into kartdMemTable, counts the gaps and warning signs of the account data through eight
// filters on that copy (an account counts once per condition it meets), shows the count in LabZad and
// turns the label light coral when the count exceeds half the number of accounts. The copy stays filled
// and unfiltered for its other readers.

#include <array>
#include <string>

#include "program/program.h"

namespace tv::notify {

// The eight filter texts, in their order, for the month whose last moment is dk (a serial date).
std::array<std::string, 8> OpenTaskFilters(double dk);

// The thread's body.
void Tarvo(program::Program& p);

}  // namespace tv::notify
