#pragma once
// The act number of the act and invoice set, reserved in the database before anything is printed: the
// number is taken and `aktnum` of `last` advanced past it in one transaction, so two workstations, or a
// set that fails part-way, never print one number twice. `aktnum` only ever moves up: every number below
// it has been given to a set (or passed over by a higher number typed), so a typed number below it is a
// repeat, printed only once the operator has been asked in words and has confirmed it.

#include <optional>
#include <string>

#include "panels/act_set.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::panels {

// A typed number below the database's next one; nothing was written. The message asks the operator.
class ActNumberGiven : public ActRefusal {
 public:
  ActNumberGiven(int number, int next);
  int Number() const { return number_; }
  int Next() const { return next_; }

 private:
  int number_, next_;
};

struct ActNumber {
  int number = 0;  // the set's
  int next = 0;    // `aktnum` after the reservation
};

// The number typed in the act number field: decimal digits, leading zeros allowed, at most the largest
// number whose successor still fits in 32 bits. Throws ActRefusal with a message for the operator.
int ParseActNumber(const std::string& typed);

// The set's number: the one typed when it differs from the one the panel offered, else the database's
// current `aktnum` (another workstation may have used the offered one meanwhile). `aktnum` becomes the
// higher of itself and the number + 1, committed before the call returns. A typed number below `aktnum`
// throws ActNumberGiven unless it is `repeat`, the number the operator confirmed. Throws ActRefusal for a
// typed text that is no number or a stored one that is none; database errors reach the caller with nothing
// written.
ActNumber ReserveActNumber(sql::Connection& connection, sql::Query& q, const std::string& typed,
                           const std::string& offered, std::optional<int> repeat = std::nullopt);

}  // namespace tv::panels
