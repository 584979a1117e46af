#pragma once
// The clock of the date box: Label4 shows the current time in the long time format, refreshed every tick
// while no job is pending or running (focusPr empty), so that it stands still during a job and goes on
// within a tick after it.

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "program/program.h"

namespace tv::login {

struct ClockSetup {
  std::chrono::milliseconds tick{1000};
  // The text shown; empty: the current time as "hh:mm:ss".
  std::function<std::string()> time_text;
};

// Runs until stop is requested.
void RunClock(program::Program& p, std::stop_token stop, const ClockSetup& setup);

}  // namespace tv::login
