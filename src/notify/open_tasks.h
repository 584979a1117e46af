#pragma once
// The open-tasks counter Tarvo: once after each login (started by the account loader) it copies the
// month's accounts into kartdMemTable (a copy that shares the accounts' rows), counts the gaps and warning
// signs of the account data by eight conditions in one walk over the copy (an account counts once per
// condition it meets), shows the count in LabZad and turns the label light coral when the count exceeds
// half the number of accounts. The copy stays filled and unfiltered for its other readers; the count runs
// no filter hook, so report sums that hooks gather are left alone. With a gateway login set, it then starts
// the SMS notice run.

#include <array>
#include <stop_token>
#include <string>

#include "notify/notice_run.h"
#include "program/program.h"

namespace tv::notify {

// The eight filter texts, in their order, for the month whose last moment is dk (a serial date).
std::array<std::string, 8> OpenTaskFilters(double dk);

// The thread's body. notices: how the notice run it starts keeps time.
void Tarvo(program::Program& p, std::stop_token stop, const NoticeRunSetup& notices = {});

}  // namespace tv::notify
