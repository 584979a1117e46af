#pragma once
// The program driven headless for the panels' tests: a copy of a prepared program folder, every part
// installed, a quick worker. PanelFixture adds what a login leaves on a small folder of three months;
// the demo tests log in on the demo company.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "program/program.h"
#include "support/fake_preview.h"
#include "support/temp_dir.h"

namespace tv::panels::test {

class DrivenProgram : public ::testing::Test {
 protected:
  // copy_folder fills the test's folder before the program starts.
  explicit DrivenProgram(const std::function<void(const std::filesystem::path&)>& copy_folder);
  ~DrivenProgram() override;

  // Runs driver script lines and returns what they printed; on a failing line, "FAILED: " + the error.
  std::string Run(const std::string& script);
  std::string Get(const std::string& global) { return driver.Get(global); }
  std::string Show(const std::string& control, const std::string& prop = {}) { return driver.Show(control, prop); }

  tv::test::TempDir dir;
  tv::test::FakePreview preview;  // the preview program of documents made in preview mode
  program::Program program;
  std::ostringstream out;
  app::Driver driver{program, out};
};

// Copies the databases and settings of a made program folder into dir, with a conn.txt of its own.
void CopyProgramFolder(const std::filesystem::path& made, const std::filesystem::path& dir);

// A folder with three months (November 2024, February and March 2025; March open, no period for the
// months between) and the reference books of the pick lists in memory, as after a login: the main menu
// on "КАРТОТЕКА", the keyboard on the message line.
class PanelFixture : public DrivenProgram {
 protected:
  PanelFixture();

  // The period code of the selected month.
  std::string SelectedMonth();
  void SelectMonth(const std::string& per);

  // From the main menu into a panel's fields, the keyboard on its period field.
  static constexpr const char* kIndividuals = "key Down\nkey Enter\n";
  static constexpr const char* kLegal = "key Down x2\nkey Enter\n";
};

}  // namespace tv::panels::test
