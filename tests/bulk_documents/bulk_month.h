#pragma once
// A month of a few individuals for the bulk documents (March 2025 open in the panels' folder), with the
// rows a receipt or a claim reads, and the requisites and books loaded as a login leaves them.

#include <string>
#include <vector>

#include "panel_fixture.h"

namespace tv::panels::test {

class BulkMonth : public PanelFixture {
 protected:
  BulkMonth();

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  // Every printed line of a PDF's pages, blanks at line ends dropped.
  static std::vector<std::vector<std::string>> Pages(const std::filesystem::path& pdf);

  static constexpr const char* kIndividualsMenu = "key Down\nkey Enter\nkey Right\n";
};

}  // namespace tv::panels::test
