#pragma once
// The main screen as it stands after a login, driven headless: a program folder with two months (February
// and March 2025, March open) and three accounts, the menus and the jobs installed, the main menu on
// "КАРТОТЕКА" and the keyboard on the message line. The login itself is not run: its result is set up here.
//
// By default the worker polls so rarely that a handed-over job code stays in focusPr for the test to read;
// a test that needs jobs to run asks for a quick worker.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "program/program.h"
#include "dispatch/dispatcher.h"
#include "support/fake_preview.h"
#include "support/temp_dir.h"

namespace tv::dispatch::test {

class ScreenFixture : public ::testing::Test {
 protected:
  explicit ScreenFixture(std::chrono::milliseconds worker_poll = std::chrono::hours(1));
  ~ScreenFixture() override;

  // Runs driver script lines and returns what they printed; on a failing line, "FAILED: " + the error.
  std::string Run(const std::string& script);
  // The value a global or a control property prints, without its name.
  std::string Get(const std::string& global) { return driver.Get(global); }
  std::string Show(const std::string& control, const std::string& prop = {}) { return driver.Show(control, prop); }

  // Back to the main menu's first item with every menu closed and no job code, as right after the login.
  void BackToMainMenu();
  // The end of a job handed over that this worker never takes, as the worker's end step leaves the screen:
  // the busy marks off, the wait picture hidden, no job code.
  void EndHandedOverJob();
  // Selects a month of PERIODMemTable by its period code.
  void SelectMonth(const std::string& per);
  std::string SelectedMonth();

  // What the last block of FormKeyDown saw of each key press: the key code, 0 when consumed before it.
  std::vector<int> seen_by_last_block;

  tv::test::TempDir dir;
  tv::test::FakePreview preview;  // the preview program of documents made in preview mode
  program::Program program;
  std::ostringstream out;
  app::Driver driver{program, out};
  Dispatcher* keys = nullptr;
};

}  // namespace tv::dispatch::test
