#pragma once
// The whole demo company: made in memory from a seed, then written into a program folder's databases.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/sql/connection.h"
#include "setup/demo_model.h"

namespace tv::dbsetup {

struct DemoOptions {
  int accounts = 300;
  std::uint64_t seed = 1;
  Day today = Today();  // the open month is this day's month
};

// The same options give the same company (the operator's password hash aside, which is salted).
DemoCompany GenerateDemoCompany(const DemoOptions& options);

// Writes the books, the requisites, the operator, the chart and every account's rows. Returns the rows
// written per table.
std::vector<std::pair<std::string, size_t>> WriteDemoCompany(sql::Connection& main, const DemoCompany& company);

}  // namespace tv::dbsetup
