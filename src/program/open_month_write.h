#pragma once
// A write that an operator makes from a panel: in an older month it is refused out loud and nothing
// changes; in the open month the statement runs and its errors reach the caller, who changes the screen
// and the in-memory rows only after it succeeded.

#include <string_view>

#include "platform/sql/query.h"

namespace tv::program {

class Program;

inline constexpr std::string_view kOlderMonthLocked = "В данном периоде редактирование запрещено!";

// True when the statement ran. False after the refusal of an older month (Program::Refuse with
// kOlderMonthLocked). Event thread.
bool WriteInOpenMonth(Program& p, const sql::Statement& statement);

}  // namespace tv::program
