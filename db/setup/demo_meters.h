#pragma once
// Meters of the demo accounts: which accounts have one, their models, places, installation and
// verification dates (some overdue, some due this month), numbers, seals and readings. Every service that
// a meter measures gets the meter's number as its link.

#include "setup/demo_model.h"
#include "setup/demo_random.h"

namespace tv::dbsetup {

// serial numbers the meter keys: "dd.mm.yyyy" of the month's first day followed by serial.
void EquipMeters(Account& account, const DemoMonth& month, long long& serial, DemoRandom& random);

}  // namespace tv::dbsetup
