/*
 * Posts the time to Label4 each tick. In the do-while, continue jumps to the sleep condition, so a
 * tick skipped while focusPr is set still sleeps and checks stop.
 */
#include "app/login/clock.h"

#include "platform/form/thread_set.h"
#include "platform/os/workstation_format.h"

namespace tv::login {

void RunClock(program::Program& p, std::stop_token stop, const ClockSetup& setup) {
  do {
    if (!p.g.focusPr.Empty()) continue;
    std::string now = setup.time_text ? setup.time_text() : os::FormatLongTime(os::Now());
    p.loop.Post([&p, now = std::move(now)] { p.form.Label4.SetText(now); });
  } while (tv::form::SleepFor(stop, setup.tick));
}

}  // namespace tv::login
