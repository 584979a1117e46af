#pragma once
// The bulk readings screen ("2171"): the selected accounts in Grid2, which follows KartMemTable's cursor,
// and the meter box of the account under it, where the operator types the current reading of one meter after
// the other. A reading above the previous one is saved with its chronology row and the account's charges as
// one transaction (cards/meter_save.h); one equal to it, or to the meter's current reading, is passed over
// with nothing written; a lower one is refused and the meter stays. Event thread.

#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kNoMeters = "1ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ";

// Grid2 from the accounts KartMemTable shows (number, holder, address), on the first one; the screen shown.
void ShowReadingsAccounts(program::Program& p);

// Up, Down (step 1) and Page Up, Page Down (step 10): the cursor moves, stopping at either end.
void MoveReadingsAccount(program::Program& p, int step);

// Enter: the meter box of the account under the cursor, on its first meter, with the notes of that meter's
// installation in the selected month and of its expired verification; kNoMeters for an account without any.
void OpenReadingsMeters(program::Program& p);

// The meter box closes and the account's tables show every row again.
void CloseReadingsMeters(program::Program& p);

// Edit79's keys: Enter and Down post the reading and move to the next meter (the last one closes the box),
// Esc closes the box. Once, at installation.
void AttachReadingsField(program::Program& p);

}  // namespace tv::cards
