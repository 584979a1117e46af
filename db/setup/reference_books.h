#pragma once
// The demo company's reference books (settlements, streets, budgets, areas, controllers, charge kinds,
// meter kinds, models and places, payment kinds, tariffs and norms of the month), its requisites and its
// operator. They are the same for every seed; only the accounts vary.

#include <vector>

#include "platform/sql/connection.h"
#include "setup/demo_model.h"

namespace tv::dbsetup {

// The payment kinds every new database starts with (korr, which no book of the program edits): the card's
// cash desk, the files' kinds, the post, the controller, cashless payment and the corrections the balance
// sheet tells apart.
std::vector<PaymentKind> StandardPaymentKinds();
void WritePaymentKinds(sql::Connection& main, const std::vector<PaymentKind>& kinds);

ReferenceBooks DemoReferenceBooks(const DemoMonth& month);

// Writes the books into the fixed tables and the month's tarif and udob, the requisites into the row of
// last, the operator into pass (password hashed, receipt counter company.receipts) and the chart rows
// into graf.
void WriteReferenceBooks(sql::Connection& main, const DemoCompany& company);

}  // namespace tv::dbsetup
