#pragma once
// The open account's chronology as the card's panel and its printed history read it: the rows of
// NEW_TABLE reloaded into hronMemTable, each shown as its date and the parts it holds.

#include <string>

#include "data/tables.h"
#include "program/program.h"

namespace tv::cards {

// What the chronology shows for an account without rows.
inline constexpr const char* kNoChronology = "Нет данных";

// hronMemTable := the chronology rows of the current account of KartMemTable, in the database's order.
void ReloadChronology(program::Program& p);

// The row's date ("dd.mm.yyyy") from the stored date and time. Throws when the text is no date.
std::string ChronologyDay(const std::string& dat);

// The current row's action, value and text, each after one blank, the missing ones left out.
std::string ChronologyDetail(MemTable& hron);

}  // namespace tv::cards
