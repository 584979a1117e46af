#pragma once
// What a posting from a file (the bank's payments, the cash centre's payments and readings) reads of the
// open month: every account, by the columns that find it by its number and that its charges are computed
// from, in the order the screen keeps them, with the norms and tariffs; then, once the file is checked, the
// services, meters, balances, charges and payments of the accounts it names, and no others. A file of ten
// thousand payments recomputes ten thousand accounts; it need not read the other forty thousand.
//
//   data::Tables month;
//   const data::PeriodCode open = LoadPostingAccounts(q, month);
//   ... check the file against AccountsByNumber(month.KartMemTable) ...
//   cards::PostPayments(db, open, month, payments, {}, [&](const auto& ids) { ReadPostingRowsAgain(q, open, month, ids); });

#include <span>
#include <string>
#include <vector>

#include "cards/payment_posting.h"
#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/query.h"

namespace tv::worker {

// The month tables whose rows of the paying accounts the charges are computed from.
inline constexpr const char* kPostingRows[] = {"kart_u", "saldo", "nach", "Plat", "counts"};

// Reads the period list, of the open month's accounts the columns named above, and its norms and tariffs
// whole; returns the open month.
data::PeriodCode LoadPostingAccounts(sql::Query& q, data::Tables& month);

// Reads into each month table of `bases` its rows whose account is one of `ids` (a repeated id counts
// once), every column, in table order within an account, as a whole read orders them.
void LoadRowsOfAccounts(sql::Query& q, const data::PeriodCode& month, data::Tables& t,
                        std::span<const std::string> ids, std::span<const char* const> bases);

// Inside a posting's transaction (the reread of cards::PostPayments and PostReadings): the rows of the
// accounts `ids` that their charges are computed from, their kart rows included (residents, mark, balance),
// and the month's norms and tariffs whole, as the transaction sees them, in place of what the copy held since
// the job started: a price, a norm or a mark changed on another workstation meanwhile is charged as stored.
// The copy's kart then holds these accounts alone.
void ReadPostingRowsAgain(sql::Query& q, const data::PeriodCode& month, data::Tables& t,
                          std::span<const std::string> ids);

// The accounts that the payments or readings go to, in their order.
std::vector<std::string> AccountsOf(std::span<const cards::Payment> payments);
std::vector<std::string> AccountsOf(std::span<const cards::Reading> readings);

}  // namespace tv::worker
