#pragma once
// Two workstations through a Firebird server of the test's own on 127.0.0.1: the card fixture's databases
// (March 2025 open) on the server, and two programs A and B, each on a folder of its own whose conn.txt names
// them, started as the card fixture starts its program, the list on "111".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "card_station.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/firebird_server.h"
#include "worker/closing/month_closing.h"

namespace tv::cards::test {

// One workstation of the card's program on the server, which can follow the message board as a login does.
class Station : public CardStation {
 public:
  using CardStation::CardStation;
  // The message-board feed, as the login starts it, polling often; back once it has looked at the board.
  void FollowBoard();
};

class TwoStations : public ::testing::Test {
 protected:
  // attach: handlers of other subsystems both workstations install with the card's; statements: run on the
  // databases before the workstations start.
  explicit TwoStations(const AttachHandlers& attach = {}, const std::vector<std::string>& statements = {});
  ~TwoStations() override;

  // A statement, and the first value of a query, on a connection of the test's own.
  void Sql(const std::string& statement);
  std::string One(const std::string& select);
  // Closes March 2025 on a third workstation, as another operator's closing does; April is then open.
  // after_step: called after each step of the closing.
  void CloseMonthElsewhere(const worker::StepHook& after_step = {});

  tv::test::FirebirdServer server;
  sql::Connection check{"check"};
  sql::Query query{"check", check};
  sql::Connection board{"board"};
  sql::Query board_rows{"board", board};
  std::unique_ptr<Station> a, b;
};

}  // namespace tv::cards::test
