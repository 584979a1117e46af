#pragma once
// A settlement or a street renamed in its reference book (or a street given a new code) is written into
// the built addresses of the open month's accounts in the same transaction as the book's row, so that the
// book and its accounts change together or not at all: a settlement's accounts get adr, npi and np, a
// street's adr, kod_ul and uli. The accounts are those the database holds in that transaction, and the
// names their addresses are built from are the stored ones. The in-memory accounts keep their old texts
// until the month's accounts are loaded again.

#include <string>

#include "data/period_code.h"
#include "platform/sql/query.h"

namespace tv::settings {

// Inside the caller's transaction: every account of `month` in settlement `id` takes its new name.
void RewriteSettlementAccounts(sql::Query& q, const data::PeriodCode& month, const std::string& id,
                               const std::string& name);

// Inside the caller's transaction: every account of `month` on the street of code `old_kod` takes the
// street's code `kod` and name, its address built with the stored name of settlement `punkt` (nothing is
// written when that settlement is not in the book).
void RewriteStreetAccounts(sql::Query& q, const data::PeriodCode& month, const std::string& old_kod,
                           const std::string& punkt, const std::string& kod, const std::string& name);

}  // namespace tv::settings
