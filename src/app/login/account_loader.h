#pragma once
// The account loader sprav: a thread started by the login. It reads the open month's accounts into
// KartMemTable (inserting the test account into a month without any), sets the month's bounds dn, dk,
// dd, starts the open-tasks counter, waits for the reference-book loader, writes the charges part of the
// start summary that loader read, marks the main screen loaded (PlotGrid1P "11", so the supplier chart
// draws), hides the wait picture and switches the main menu on (focus "1"), writes the payments part and
// then runs the clock for the rest of the program.

#include <atomic>
#include <chrono>
#include <stop_token>

#include "notify/notice_run.h"
#include "program/loading_mark.h"
#include "program/program.h"
#include "app/login/clock.h"
#include "app/login/start_summary.h"

namespace tv::login {

// The values of the test account, in the column order of its insert.
struct TestAccountColumn {
  const char* name;
  const char* value;  // nullptr: the first day of the current calendar month, "01.mm.yyyy"
};
extern const TestAccountColumn kTestAccount[26];

struct AccountLoaderSetup {
  // How often it looks whether the reference books are in.
  std::chrono::milliseconds books_poll{100};
  ClockSetup clock;
  // The SMS notice run that the open-tasks counter starts.
  notify::NoticeRunSetup notices;
};

// books_failed: set by the reference-book loader when it gave up. summary: read by the reference-book
// loader, complete once it has set sprav2off. loading: ended when the main menu is on.
void sprav(program::Program& p, std::stop_token stop, const AccountLoaderSetup& setup,
           const std::atomic<bool>& books_failed, const StartSummary& summary, program::LoadingMark loading);

}  // namespace tv::login
