#pragma once
// A program folder made by the test (databases, conn.txt as raw bytes) and the program started on it
// through the headless driver, as tarvelon-drive would.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "support/temp_dir.h"

namespace tv::app::test {
using namespace tv::program;

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// Lines joined with CR LF after each, as conn.txt is written.
std::string CrLfLines(const std::vector<std::string>& lines);

class StartupTest : public ::testing::Test {
 protected:
  StartupTest();
  ~StartupTest() override;

  // An empty embedded database in the folder (or a sub-folder of it); returns its path.
  std::string MakeDatabase(const std::string& relative = "DATA.FDB");
  // DATA.FDB and MES.FDB in the program folder.
  std::string MakeBothDatabases();
  std::filesystem::path ConnTxt() const { return dir.Path() / "conn.txt"; }
  void WriteConn(const std::string& bytes) { WriteBytes(ConnTxt(), bytes); }

  // Makes the program and runs form creation, show and activation.
  void Start(std::unique_ptr<speech::Voice> voice = nullptr);
  // The same, returning while the start still waits for its first attachment (the first screen).
  void StartShowingTheWait();
  // Runs script lines; returns what they printed, or "FAILED: <error>".
  std::string Run(const std::string& script);

  tv::test::TempDir dir;
  std::unique_ptr<Program> program;
  std::ostringstream out;
  std::unique_ptr<Driver> driver;
};

}  // namespace tv::app::test
