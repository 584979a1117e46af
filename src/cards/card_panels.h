#pragma once
// The card's sub-panels as Enter on a menu item opens them, filled from the account's rows of the card's
// month: meters ("1"), services and norms ("3"), chronology ("4"), account data ("5") and print ("6").
// In an older month the meter, service and account panels open for looking only: the operator is told
// that editing is refused there and the keyboard stays on the message line. Event thread.

#include "program/program.h"

namespace tv::cards {

void OpenMeterPanel(program::Program& p);
void OpenServicePanel(program::Program& p);
// Reads the account's chronology from the database. Throws when a row's date is no date.
void OpenChronologyPanel(program::Program& p);
// Reads the account's identity row from the database.
void OpenAccountPanel(program::Program& p);
// The account panel's fields from the account's row of KartMemTable, as the panel opens with them.
void ShowAccountFields(program::Program& p);
void OpenPrintPanel(program::Program& p);

// Up and Down on the chronology: the memo scrolls 10 points, animated.
void ScrollChronology(program::Program& p, double by);

// Whether the open month is the card's month.
bool OpenMonthShown(program::Program& p);

}  // namespace tv::cards
