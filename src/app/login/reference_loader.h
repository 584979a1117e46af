#pragma once
// The reference-book loader sprav2: a thread started by the login that reads the fixed tables (payment
// kinds, meter models, charge kinds, monthly totals, SMS settings, controllers, installation places,
// meter kinds, settlements, streets, areas, budgets, requisites) and the open month's tariffs and norms
// whole into their in-memory tables through DataConnection2, then sets sprav2off to "off". When a table
// cannot be read, it says so (load_failure.h) and returns false without setting sprav2off. Given a
// summary, it also reads the start summary of the open month before it lets go of its connection.

#include "program/program.h"
#include "app/login/start_summary.h"

namespace tv::login {

bool sprav2(program::Program& p, StartSummary* summary = nullptr);

}  // namespace tv::login
