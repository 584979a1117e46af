/*
 * Lets the program clock jump ahead, no later than its next timer or the limit, only when no
 * event-loop task is queued.
 */
#include "app/idle_clock.h"

#include "program/program.h"

namespace tv::app {

bool SkipIdleWait(program::Program& program, std::optional<tv::form::ProgramClock::Time> limit) {
  if (program.loop.HasQueuedTasks()) return false;
  return tv::form::ProgramClock::Instance().SkipWhileAsleep(&program.threads, program.loop.NextTimerDue(), limit);
}

}  // namespace tv::app
