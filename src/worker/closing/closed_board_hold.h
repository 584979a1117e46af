#pragma once
// A line typed on the message line is stored on the board of the month the main database names open once
// the line's row is in that board, by a transaction that holds the board until it ends. The closing holds
// the closed month's board while it commits the new month: the hold waits for every line in flight and
// keeps new ones off that board until the new month is committed, so a line that found the old month open
// went to its board before the closing, and every later one finds the new month. Line writers only share
// the board among themselves and never wait for one another.

#include <optional>

#include "data/period_code.h"
#include "platform/sql/connection.h"

namespace tv::worker {

class ClosedBoardHold {
 public:
  // Reserves the closed month's board on an attachment of its own (like `messages`), so that a closing cut
  // off lets go of it with the attachment. Waits at most wait_seconds for the lines in flight; past that
  // throws the engine's lock time-out (DbFailure::Conflict). A month without a board holds nothing.
  ClosedBoardHold(sql::Connection& messages, const data::PeriodCode& closed, int wait_seconds);
  // Lets go of the board.
  ~ClosedBoardHold();
  ClosedBoardHold(const ClosedBoardHold&) = delete;
  ClosedBoardHold& operator=(const ClosedBoardHold&) = delete;

 private:
  sql::Connection connection_{"MonthClosingBoard"};
  std::optional<sql::Transaction> transaction_;
};

}  // namespace tv::worker
