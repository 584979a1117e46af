#pragma once
// The act number of the act and invoice set, reserved in the database before anything is printed: the
// number is taken, written down as the account's in `act_numbers`, and `aktnum` of `last` advanced past
// it in one transaction, so two workstations, or a set that fails part-way, never print one number twice.
// `aktnum` only ever moves up. A number belongs to the account it was first printed for: typed again on
// that account's card it is a repeat, printed only once the operator has been asked in words and has
// confirmed it; on another account's card it is refused. A number below `aktnum` that no account holds
// (passed over by a higher number typed, or given before numbers were written down) is asked about too.

#include <optional>
#include <string>

#include "panels/act_set.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::panels {

// A typed number the account printed before, or one below the database's next one that no account
// holds; nothing was written. The message asks the operator.
class ActNumberGiven : public ActRefusal {
 public:
  enum class Kind { Repeat, Unrecorded };
  ActNumberGiven(int number, int next, Kind kind = Kind::Repeat);
  int Number() const { return number_; }
  int Next() const { return next_; }

 private:
  int number_, next_;
};

// The account a set is printed for: its internal id and the number the operator knows it by.
struct ActAccount {
  std::string id, kod;
};

struct ActNumber {
  int number = 0;  // the set's
  int next = 0;    // `aktnum` after the reservation
};

// The number typed in the act number field: decimal digits, leading zeros allowed, from 1 to the largest
// number whose successor still fits in 32 bits. Throws ActRefusal with a message for the operator.
int ParseActNumber(const std::string& typed);

// The set's number for `account`: the one typed when it differs from the one the panel offered, else the
// database's current `aktnum` (another workstation may have used the offered one meanwhile). A new number
// is written down as the account's and `aktnum` becomes the number + 1, committed before the call returns.
// A number the account holds, or one below `aktnum` that no account holds, throws ActNumberGiven unless it
// is `repeat`, the number the operator confirmed. Throws ActRefusal for a number another account holds, a
// typed text that is no number, a stored one that is none, or a counter at the largest number; database
// errors reach the caller with nothing written. No set is ever numbered 0, typed or stored.
ActNumber ReserveActNumber(sql::Connection& connection, sql::Query& q, const std::string& typed,
                           const std::string& offered, const ActAccount& account,
                           std::optional<int> repeat = std::nullopt);

// Creates the table of the numbers given, in a database made before it existed.
void EnsureActNumbersTable(sql::Query& q);

}  // namespace tv::panels
