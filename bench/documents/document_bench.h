#pragma once
// What the document benchmarks share: the screen's tables as the login leaves them on the demo, its open
// month, and a template opened from the program folder.

#include <filesystem>
#include <map>
#include <memory>

#include "data/period_code.h"
#include "data/tables.h"
#include "demo_database.h"
#include "platform/office/workbook.h"

namespace tv::bench {

// The accounts and books as the login leaves them on the screen, read once for each size.
inline data::Tables& ScreenTables(int accounts = kBigDemoAccounts) {
  static std::map<int, data::Tables*> screens;
  data::Tables*& t = screens[accounts];
  if (!t) {
    t = new data::Tables;
    LoadLoginTables(Demo(accounts), *t);
  }
  return *t;
}

inline data::PeriodCode Month() { return data::PeriodCode::Require("k" + BigDemo().suffix); }

inline std::unique_ptr<office::Workbook> Template(const char* name) {
  return office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / name);
}

}  // namespace tv::bench
