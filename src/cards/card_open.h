#pragma once
// The account card on ImKart: opening it on an account of the list, moving it to the previous or next
// month, closing it back to the list. The card always opens on the open month; closing it in an older
// month brings every table and the month's bounds back to the open month. Event thread.
//
// The list's Enter calls OpenCard inside its key press; the card's key block ends the same press by
// refreshing the chart and turning focKart "0" into "1" (RefreshCardChart).

#include <string>

#include "program/program.h"

namespace tv::cards {

// Opens the card of the account on KartMemTable's current row (the list's row): the card reload of the
// open month, the view, the charges for the screen; focus "112" or "122" (from "111" or "121"), focKart
// "0". False, with nothing done, when the list has no row. Database errors propagate.
bool OpenCard(program::Program& p);
// The same for the account with this number (KOD) among the list's rows; false when it is not there.
bool OpenCardOf(program::Program& p, const std::string& kod);

// Esc on the card: back to the list ("111" or "121"). In an older month the open month is selected
// again, the account's rows of it reloaded into the card's tables and the list's row, and dn, dk, dd
// recomputed.
void CloseCard(program::Program& p);

enum class MonthStep { Previous, Next };
// Items 7 and 8. Next does nothing on the open month; Previous does nothing unless the account started
// (Data_n) before the shown month. The other month is read whole before anything changes: when it
// cannot be read the card stays on its month and the operator is told. True when the card moved.
bool SwitchCardMonth(program::Program& p, MonthStep step);

// The end of every key press on the card: the chart takes the account's GRAF again at its next paint, and
// "0" becomes "1".
void RefreshCardChart(program::Program& p);

}  // namespace tv::cards
