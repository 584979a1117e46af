/*
 * Holds a lock on the closed month's message board from construction to destruction, on its own
 * connection and transaction.
 */
#include "worker/closing/closed_board_hold.h"

#include <exception>
#include <iostream>
#include <string>

#include "platform/sql/query.h"
#include "platform/sql/table_reservation.h"
#include "platform/text/text.h"

namespace tv::worker {

ClosedBoardHold::ClosedBoardHold(sql::Connection& messages, const data::PeriodCode& closed, int wait_seconds) {
  // Uppercased because the engine's catalog keeps unquoted table names that way.
  const std::string board = text::ToUpper(closed.Table("stopi"));
  connection_.ConfigureLike(messages);
  sql::Query q(connection_.Name(), connection_);
  const ResultSet found = q.Select({"select count(*) from rdb$relations where rdb$relation_name=?", {Value(board)}});
  // No board table: transaction_ stays empty and the destructor does nothing.
  if (found.rows.at(0).at(0).AsNumber().value_or(0) == 0) return;
  transaction_.emplace(connection_);
  sql::ReserveTables(connection_, {board}, wait_seconds);
}

ClosedBoardHold::~ClosedBoardHold() {
  if (!transaction_) return;
  // Commit errors are only reported, since a destructor must not throw.
  try {
    transaction_->Commit();
  } catch (const std::exception& e) {
    // The attachment ends with the object and lets go of the board either way.
    std::cerr << "closed month's board not let go: " << e.what() << '\n';
  }
}

}  // namespace tv::worker
