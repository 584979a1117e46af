#pragma once
// The act number of the act and invoice set, reserved in the database before anything is printed: the
// number is taken and `aktnum` of `last` advanced past it in one transaction, so two workstations, or a
// set that fails part-way, never print one number twice.

#include <string>

#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::panels {

// The number typed in the act number field: decimal digits, leading zeros allowed, at most the largest
// number whose successor still fits in 32 bits. Throws ActRefusal with a message for the operator.
int ParseActNumber(const std::string& typed);

// The set's number: the one typed when it differs from the one the panel offered, else the database's
// current `aktnum` (another workstation may have used the offered one meanwhile). `aktnum` becomes the
// number + 1, committed before the call returns. Throws ActRefusal for a typed text that is no number or a
// stored one that is none; database errors reach the caller with nothing written.
int ReserveActNumber(sql::Connection& connection, sql::Query& q, const std::string& typed, const std::string& offered);

}  // namespace tv::panels
