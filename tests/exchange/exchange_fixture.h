#pragma once
// A program folder with one open month (October 2025) copied for each test from one made once, and a
// Program on it whose queued event-thread work the test runs by hand.

#include <memory>
#include <string>
#include <vector>

#include "program/program.h"
#include "support/temp_dir.h"

namespace tv::exchange::test {

class ExchangeFixture {
 public:
  ExchangeFixture();
  ~ExchangeFixture();

  program::Program& P() { return *program_; }
  const std::filesystem::path& Folder() const { return folder_; }
  sql::Query& Q() { return P().db.PassTable; }
  std::string Table(const std::string& base) const { return base + "1025"; }
  // Adds a line to tarvelon.ini.
  void Setting(const std::string& key, const std::string& value);
  // Runs what the job posted to the event thread.
  void Settle() { P().loop.RunPending(); }

 private:
  tv::test::TempDir dir_;
  std::filesystem::path folder_;
  std::unique_ptr<program::Program> program_;
};

}  // namespace tv::exchange::test
