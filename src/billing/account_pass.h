#pragma once
// The worker's pass over every account of the month (re-indexing and month closing): each account of
// KartMemTable in turn, computed without display as if kart_u, counts, saldo, nach and plat were
// filtered to it. Filtering five tables per account costs a walk of each whole table; the pass instead
// reads every table once, grouped by account, and writes the changes back by record number, adding the
// new balance and charge rows once all accounts are done. Afterwards the five tables stand filtered to
// the last account and KartMemTable on its last row, as an account-by-account walk leaves them.

#include <functional>
#include <stdexcept>

#include "billing/account_rows.h"
#include "billing/charge_rules.h"
#include "billing/statement_sink.h"
#include "data/tables.h"

namespace tv::billing {

struct PassAccount {
  int rec = 0;  // the account's record number in KartMemTable
  const AccountRows& rows;
};

struct PassHooks {
  // Before an account is computed (re-indexing writes the service token string here), and after
  // (month closing reads the quantity of the last kind, `nsals`, from the outcome).
  std::function<void(const PassAccount&)> before;
  std::function<void(const PassAccount&, const ChargeOutcome&)> after;
  // When set, an account whose stored rows cannot be computed (a value that is no number) is handed here
  // with the reason and left as stored, and the pass goes on with the next one; unset, the pass stops.
  std::function<void(const PassAccount&, const std::runtime_error&)> refused;
};

// Returns the number of accounts computed. Statements go to the sink one account at a time.
int RecomputeAllAccounts(data::Tables& t, const StatementSink& sink, const MonthBounds& bounds,
                         const PassHooks& hooks = {});

}  // namespace tv::billing
