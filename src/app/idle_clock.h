#pragma once
// The driver's waits cost the program's work, not its pauses: when the program has nothing to do but wait
// for its clock (no task queued for the event thread, every background thread asleep on the program's
// clock, so no worker job and no loader running), the clock is moved on to the next timer or wake-up at
// once. A thread that waits for anything else (the database, a peer, a child program) keeps the clock on
// the wall clock's pace.

#include <optional>

#include "platform/form/program_clock.h"

namespace tv::program {
class Program;
}

namespace tv::app {

// Moves the program's clock on to its next timer or wake-up, no later than `limit`, when the program is
// idle but for its clock; true when it moved.
bool SkipIdleWait(program::Program& program, std::optional<tv::form::ProgramClock::Time> limit = std::nullopt);

}  // namespace tv::app
