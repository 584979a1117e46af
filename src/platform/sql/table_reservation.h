#pragma once
// Table reservation: a transaction that must see every writer of some tables finished before it reads
// them, and keep every other writer out until it ends, reserves them for protected write at its start.

#include <string>
#include <vector>

#include "platform/sql/connection.h"

namespace tv::sql {

// Call right after the outermost Transaction on connection was made, before any statement: that
// transaction starts again with tables (names as the engine stores them) reserved. Its start waits, at
// most timeout_seconds, until every transaction that has written one of them has ended; past that it throws
// the engine's lock time-out (DbFailure::Conflict).
void ReserveTables(Connection& connection, const std::vector<std::string>& tables, int timeout_seconds);

}  // namespace tv::sql
