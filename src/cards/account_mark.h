#pragma once
// The account mark (SOOD of the month's kart row): a short word that says how far the collection of the
// account's debt has gone. The card's keys set it and clear it; the collection jobs write the same words.

#include <string>

#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kMarkContract = "Договор.";
inline constexpr const char* kMarkNotice = "Извещение.";
inline constexpr const char* kMarkCourt = "В суде.";
inline constexpr const char* kMarkBailiffs = "ФССП.";
inline constexpr const char* kMarkCleared = "1Пометка снята.";

// Writes the mark (empty text clears it) of the open card's account in the selected month, the database
// first: the in-memory row and the message line ("1Пометка \"В суде.\"", "1Пометка снята.") follow only
// once the row is written. In an older month, in a month closed meanwhile on another workstation, or for a
// user deleted meanwhile, the mark is refused out loud and false returned; a database error reaches the
// caller with nothing changed. Event thread.
bool SetAccountMark(program::Program& p, const std::string& mark);

}  // namespace tv::cards
