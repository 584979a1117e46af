#pragma once
// An open card driven headless: a program folder with the months January to March 2025 (March open) and a
// December 2024 listed without tables, the reference books, and two accounts: 101, an individual with a
// meter, two services, a chronology and an identity row, whose rows differ each month; and 102, a legal
// entity with nothing but its kart row, whose controller is missing from the book. The list stands on
// "111" as the account search leaves it; Enter on it opens the card of the list's current row.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "dispatch/dispatcher.h"
#include "program/program.h"
#include "support/fake_preview.h"
#include "support/temp_dir.h"

namespace tv::cards::test {

// Handlers of other subsystems attached with the dispatcher's before the driver starts.
using AttachHandlers = std::function<void(program::Program&, dispatch::Dispatcher&)>;

class CardFixture : public ::testing::Test {
 protected:
  CardFixture();
  using Attach = AttachHandlers;
  explicit CardFixture(const Attach& attach);
  ~CardFixture() override;

  // Runs driver script lines and returns what they printed; on a failing line, "FAILED: " + the error.
  std::string Run(const std::string& script);
  std::string Get(const std::string& global) { return driver.Get(global); }
  std::string Show(const std::string& control, const std::string& prop = {}) { return driver.Show(control, prop); }
  // Puts the list on the account with this number and presses Enter on it.
  void Open(const std::string& kod);
  std::string SelectedMonth();

  tv::test::TempDir dir;
  tv::test::FakePreview preview;  // the preview program of documents made in preview mode
  program::Program program;
  std::ostringstream out;
  app::Driver driver{program, out};
};

// Lists every account of the loaded month, as a search with no field filled does, with the row of `kod` chosen.
void ListAccountOn(program::Program& program, const std::string& kod);

// The fixture's program folder as made once for the build (read-only: copy what is needed out of it).
std::filesystem::path PreparedCardFolder();
// The fixture's start on a program whose folder is ready: the card's keys installed, the driver started, the
// open month, the accounts and the books loaded, and the list on "111".
void StartCardProgram(program::Program& program, app::Driver& driver, tv::test::FakePreview& preview,
                      const AttachHandlers& attach = {});

}  // namespace tv::cards::test
