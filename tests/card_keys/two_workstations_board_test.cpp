// Lines typed on the message line of a workstation that logged in before another one closed the month: each
// goes to the board of the month open when it is stored, whenever the closing lands, and none is lost.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "notify/install.h"
#include "two_stations.h"

namespace tv::cards::test {
namespace {

class BoardAcrossAClosing : public TwoStations {
 protected:
  // B types on the main menu, where the message line takes typing (under the account list it takes none).
  BoardAcrossAClosing() : TwoStations([](program::Program& p, dispatch::Dispatcher&) { notify::Install(p); }) {
    EXPECT_EQ(b->Run("key Esc x2\nget focus\n"), "focus=1\n");
  }

  // The texts B typed on a month's board, in the order of their ids.
  std::string Typed(const char* board) {
    std::string lines;
    const sql::Statement typed{std::string("select text from ") + board + " where polz = 'Петрова' order by id", {}};
    for (const auto& row : board_rows.Select(typed).rows) lines += std::string(row[0].AsText()) + " ";
    return lines;
  }
  std::string Count(const char* board) {
    return std::string(board_rows.Select({std::string("select count(*) from ") + board, {}}).rows.at(0).at(0).AsText());
  }
  std::string OpenMonth() { return One("select per from period where id = (select max(id) from period)"); }
};

TEST_F(BoardAcrossAClosing, LinesTypedAfterAClosingElsewhereGoToTheOpenMonthsBoard) {
  CloseMonthElsewhere();
  const std::string closed_board = Count("stopi0325");
  ASSERT_EQ(b->Run("type 111\nkey Enter\ntype w1pay\nkey Enter\nshow Edit2\n"), "Edit2.Text=\n");
  EXPECT_EQ(Count("stopi0325"), closed_board);
  EXPECT_EQ(Typed("stopi0425"), "111 w1pay ");
}

// The closing commits after the line read the open month and before its row went in: the row goes to the new
// month's board instead.
TEST_F(BoardAcrossAClosing, AClosingBeforeTheLinesRowGoesInSendsTheLineToTheNewMonth) {
  bool closed = false;
  b->program->db.SMSCON.SetStatementObserver([&](const sql::Statement& s, bool) {
    if (!closed && s.text.starts_with("insert into stopi0325")) {
      closed = true;
      CloseMonthElsewhere();
    }
  });
  ASSERT_EQ(b->Run("type Обед\nkey Enter\nshow Edit2\n"), "Edit2.Text=\n");
  b->program->db.SMSCON.SetStatementObserver({});
  ASSERT_TRUE(closed);
  EXPECT_EQ(Typed("stopi0325"), "");
  EXPECT_EQ(Typed("stopi0425"), "Обед ");
}

// The closing reaches its commit while the line's row is in the board and the line looks at the open month
// once more: the closing waits for the line, which is stored on the board of the month it found open, before
// the new month is.
TEST_F(BoardAcrossAClosing, AClosingCommittingUnderALineInFlightWaitsForIt) {
  std::thread closing;
  std::atomic<bool> at_commit = false, done = false;
  std::string open_while_line_in_flight;
  int looks = 0;
  b->program->db.DataConnection2.SetStatementObserver([&](const sql::Statement& s, bool) {
    // The second look at the open month is the one made with the line's row in the board.
    if (!s.text.starts_with("select per from period") || ++looks != 2) return;
    closing = std::thread([&] {
      CloseMonthElsewhere([&](std::string_view step) { at_commit = at_commit || step == "chart"; });
      done = true;
    });
    while (!at_commit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Long enough for a closing that would not wait to have committed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    open_while_line_in_flight = OpenMonth();
  });
  ASSERT_EQ(b->Run("type Обед\nkey Enter\nshow Edit2\n"), "Edit2.Text=\n");
  closing.join();
  b->program->db.DataConnection2.SetStatementObserver({});
  EXPECT_TRUE(done);
  EXPECT_EQ(open_while_line_in_flight, "k0325");
  EXPECT_EQ(OpenMonth(), "k0425");
  EXPECT_EQ(Typed("stopi0325"), "Обед ");
  EXPECT_EQ(Typed("stopi0425"), "");
}

// A closing elsewhere while B types line after line: every line is stored once, and the closed month's board
// takes none once its closing has returned.
TEST_F(BoardAcrossAClosing, LinesTypedThroughAClosingAreEachStoredOnceAndNoneOnTheClosedBoardAfterIt) {
  std::atomic<bool> started = false, done = false;
  std::string closed_board_after;
  std::thread closing([&] {
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CloseMonthElsewhere();
    closed_board_after = Count("stopi0325");
    done = true;
  });
  // Lines from before the closing starts until a few after it has returned.
  std::string expected;
  int after = 0;
  for (int n = 1; after < 3; ++n) {
    const std::string line = "s" + std::to_string(n);
    expected += line + " ";
    ASSERT_EQ(b->Run("type " + line + "\nkey Enter\nshow Edit2\n"), "Edit2.Text=\n") << line;
    if (n == 3) started = true;
    if (done) ++after;
  }
  closing.join();
  // The lines of both boards in the order typed: none lost, none twice, the month changed once.
  EXPECT_EQ(Typed("stopi0325") + Typed("stopi0425"), expected);
  EXPECT_EQ(Count("stopi0325"), closed_board_after);
  EXPECT_NE(Typed("stopi0425"), "");
}

}  // namespace
}  // namespace tv::cards::test
