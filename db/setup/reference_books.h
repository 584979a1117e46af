#pragma once
// The demo company's reference books (settlements, streets, budgets, areas, controllers, charge kinds,
// meter kinds, models and places, payment kinds, tariffs and norms of the month), its requisites and its
// operator. They are the same for every seed; only the accounts vary.

#include "platform/sql/connection.h"
#include "setup/demo_model.h"

namespace tv::dbsetup {

ReferenceBooks DemoReferenceBooks(const DemoMonth& month);

// Writes the books into the fixed tables and the month's tarif and udob, the requisites into the row of
// last, the operator into pass (password hashed, receipt counter company.receipts) and the chart rows
// into graf.
void WriteReferenceBooks(sql::Connection& main, const DemoCompany& company);

}  // namespace tv::dbsetup
