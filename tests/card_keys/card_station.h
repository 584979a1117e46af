#pragma once
// A workstation of the card's program on a Firebird server of the test's own: a folder of its own whose
// conn.txt names the server's database, the card's keys (and the handlers given) installed as the card
// fixture installs them. Tests of two workstations on one account make one each.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "card_fixture.h"
#include "program/program.h"
#include "support/fake_preview.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace tv::cards::test {

class CardStation {
 public:
  CardStation(const tv::test::FirebirdServer& server, const std::string& user, const AttachHandlers& attach = {});
  ~CardStation();

  std::string Run(const std::string& script);
  std::string Show(const std::string& control) { return driver->Show(control, "Text"); }
  // Puts the list on the account with this number and opens its card.
  void Open(const std::string& kod);
  const std::filesystem::path& Folder() const { return folder_.Path(); }

 private:
  tv::test::TempDir folder_;
  tv::test::FakePreview preview_;

 public:
  std::unique_ptr<program::Program> program;
  std::ostringstream out;
  std::unique_ptr<app::Driver> driver;
};

}  // namespace tv::cards::test
