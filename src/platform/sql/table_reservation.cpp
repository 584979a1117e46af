/*
 * Takes the connection's lock, then reserves the tables on its session; any failure is passed to
 * the connection's Raise.
 */
#include "platform/sql/table_reservation.h"

#include <mutex>

#include "platform/sql/firebird_handles.h"

namespace tv::sql {

void ReserveTables(Connection& connection, const std::vector<std::string>& tables, int timeout_seconds) {
  std::lock_guard lock(connection.Mutex());
  try {
    BeginReserving(connection.Session(), tables, timeout_seconds);
  } catch (const std::exception& e) {
    connection.Raise(e);
  }
}

}  // namespace tv::sql
