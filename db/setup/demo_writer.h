#pragma once
// Rows of the demo accounts into the open month's tables (kart, kart_u, counts, saldo, nach, plat) and the
// fixed tables fias and NEW_TABLE: one prepared insert and one transaction per table.

#include <string>
#include <utility>
#include <vector>

#include "platform/sql/connection.h"
#include "setup/demo_model.h"

namespace tv::dbsetup {

// Returns the number of rows written per table, in the order written.
std::vector<std::pair<std::string, size_t>> WriteAccounts(sql::Connection& main, const DemoCompany& company);

}  // namespace tv::dbsetup
