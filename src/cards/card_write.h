#pragma once
// The writes of the card's panels and operations. Each runs as one transaction of the main connection that
// first takes the selected month's write lock (its row of `period`), so that two workstations creating
// rows of the month at once take turns: keys and numbers chosen in the database inside the transaction are
// then never chosen twice. A turn lost to another workstation's commit is tried again with a fresh look at
// the database. Event thread.
//
//   if (!cards::OpenMonthWrite(p)) return;        // refused out loud in an older month
//   cards::WriteTurn(p, [&] { ...statements through p.runner and p.db.PassTable... });
//   ...memory and screen change only after it returned

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sql/connection.h"
#include "platform/sql/db_error.h"

#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kUserGone =
    "Пользователь удалён на другом рабочем месте: ничего не записано. Войдите в программу под другим именем.";
inline constexpr const char* kMonthClosedMeanwhile = "Месяц закрыт на другом рабочем месте: изменение не выполнено.";

// A write refused inside its transaction for a reason the operator reads as it is; nothing was written.
class WriteRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown inside a write's transaction when the logged-in user's row is no longer in the users' list.
class UserGone : public WriteRefused {
 public:
  UserGone() : WriteRefused(kUserGone) {}
};

// Thrown inside a write's transaction when its month is no longer the open one: another workstation has
// closed it since this one read it.
class MonthClosedMeanwhile : public WriteRefused {
 public:
  MonthClosedMeanwhile() : WriteRefused(kMonthClosedMeanwhile) {}
};

// False, after the refusal of an older month, when the open month is not the selected one.
bool OpenMonthWrite(program::Program& p);

// Runs write in one transaction of connection and commits; the transaction is tried again, with a fresh look at
// the database, while a concurrent transaction's commit takes a row it changes from under it (a few times).
// Other errors, and the last lost turn, reach the caller with nothing written.
void TakeTurns(sql::Connection& connection, const std::function<void()>& write);

// Runs write inside the transaction and commits. Errors reach the caller with nothing written; write may
// run more than once, so it changes nothing outside the database. A month closed meanwhile is refused with
// MonthClosedMeanwhile, a logged-in user no longer in the users' list with UserGone, before write runs.
void WriteTurn(program::Program& p, const std::function<void()>& write);

// Inside a write's transaction, before its first statement on the month's tables: the month's period row
// held until the commit (a closing takes the same row, so it cannot start under the write), and the month
// confirmed as the open one, the last period row. Otherwise MonthClosedMeanwhile. The guard a closing puts
// on the closed month's tables does not stop statements this workstation prepared before it, so the month
// is confirmed here, by every write.
void ConfirmOpenMonth(program::Program& p, const std::string& month);

// Throws UserGone when the logged-in user (a login with a row of pass) has lost that row. Inside the write's
// transaction, so that a user deleted meanwhile writes nothing.
void CheckUserStillListed(program::Program& p);

// What the operator reads of a write the database refused: `refusal`, with the kind of failure when it is one
// the operator can act on, or the closed month's words; the database's own text goes to the program's log.
std::string RefusalWords(const sql::DbError& error, std::string_view refusal);

// A chronology row of the account's change by the logged-in user today, in the caller's transaction.
void Chronicle(program::Program& p, const std::string& account, const std::string& znach, const std::string& dei);

// Whether a value the database holds is still the one a card read: equal texts, or equal numbers however
// they are written ("5" and "5.0", "902,5" and "902.5").
bool SameStoredValue(const std::string& stored, const std::string& read);

// The first of key, key + "-2", key + "-3", ... that no row of table has in column. Inside WriteTurn.
std::string FreeKey(program::Program& p, const std::string& table, const std::string& column, const std::string& key);

}  // namespace tv::cards
