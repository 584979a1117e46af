#pragma once
// The meter panel's ten fields: their keys, pick lists and date checks, and the save of the meter shown.
// Enter in the current reading saves the meter and brings up the next one (the last one closes the
// panel), so the operator walks the account's meters in grid order. A current reading below the previous
// one is refused and nothing is written. Event thread.

#include <chrono>

#include "program/program.h"

namespace tv::cards {

// How long a meter's verification holds: six years.
inline constexpr auto kVerificationTerm = std::chrono::days{2190};

// The fields' key handlers and accepted characters; once, at installation.
void AttachMeterFields(program::Program& p);

// Fills the fields from the meter under the cursor of countsMemTable (the references by their names).
void ShowMeter(program::Program& p);

// "РЕДАКТИРОВАТЬ": the fields from "Тип" on.
void EditMeter(program::Program& p);

// Saves the meter shown (or refuses its readings) and moves on. Throws when a reading is not a number:
// nothing is written and the same meter stays.
void SaveMeter(program::Program& p);

}  // namespace tv::cards
