#pragma once
// What a job cut off within its structure change leaves when the engine broke a page of what it made: the
// next month's tables, the accounts' rows copied into them and their table's pointer page zeroed, so that
// the engine can neither read nor drop it; for a closing the open month's guard too, unless a start cut
// off had dropped it already. The copies the job takes first are taken before.

#include "data/period_code.h"
#include "program/program.h"
#include "worker/month/structure_copies.h"

namespace tv::worker {

// On the databases of p, a local pair, whose attachments it closes.
void LeaveLeftoversTheEngineCannotDrop(program::Program& p, const data::PeriodCode& open, StructureJob job,
                                       bool guard);

}  // namespace tv::worker
