#pragma once
// A program folder with one open month (March 2025), two operators and three accounts, copied for each
// test; the test adds its own rows through Main() and Messages() before it starts the program, which runs
// headless with the login, the notifications, the menus, the charts and the entry fields installed, a quick worker, a quick
// message-board feed and a clock whose time is a counter.
//
//   Иванова, Кассир, rights 2, receipts 7, password "ПаРоль" (stored as a hash)
//   Петров, Инженер, rights 1, receipts 0, password "Clear12" (stored in clear, as an old list has it)

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "notify/notice_run.h"
#include "program/program.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/temp_dir.h"

namespace tv::login::test {

inline constexpr const char* kCashierPassword = "ПаРоль";
inline constexpr const char* kEngineerPassword = "Clear12";

// One workstation: a program on a program folder, driven headless.
class Workstation {
 public:
  // notices: how the notice run that the login starts keeps time and where it sends.
  explicit Workstation(const std::filesystem::path& folder, const notify::NoticeRunSetup& notices = {});
  ~Workstation();

  // Runs driver script lines; what they printed, or "FAILED: " + the error.
  std::string Run(const std::string& script);
  // Confirms the work date as it stands and logs in with the password; waits until the loaders are done.
  std::string LogIn(const std::string& password);
  // Runs the loop until the condition holds (a minute at most); false when it never did.
  bool WaitFor(const std::function<bool()>& condition);
  std::vector<std::string> Spoken();

  program::Program program;
  std::ostringstream out;
  app::Driver driver{program, out};
  // What the clock shows: "tick N", counting its refreshes.
  std::atomic<int> clock_ticks{0};
};

class LoginTest : public ::testing::Test {
 public:
  LoginTest();
  ~LoginTest() override;

  // The copied folder's databases, for the test's own rows.
  sql::Query& Main();
  sql::Query& Messages();
  // Rows of a statement on the main or message database, one text per row, fields joined with "|".
  std::vector<std::string> Rows(sql::Query& query, const std::string& select);

 protected:
  Workstation& Start();
  std::string Run(const std::string& script) { return station->Run(script); }
  std::string LogIn(const std::string& password) { return station->LogIn(password); }

  tv::test::TempDir dir;
  std::unique_ptr<Workstation> station;

 private:
  struct Attachment {
    std::unique_ptr<sql::Connection> connection;
    std::unique_ptr<sql::Query> query;
  };
  sql::Query& Attach(Attachment& a, const char* file);
  Attachment main_, messages_;
};

// Copies the prepared program folder into dir (conn.txt naming the copy's database).
void CopyProgramFolder(const std::filesystem::path& dir);

}  // namespace tv::login::test
