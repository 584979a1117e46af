#pragma once
// A job's selection of the month's accounts: its own copy filtered and ordered, never the screen's table.
// The documents, the exchange files and the bulk edits select by the same filter texts and address order.
//
//   MemTable accounts;                                  // the job's own copy of the month's accounts
//   worker::SelectAccounts(accounts, screen_accounts, filter, worker::kAddressOrder);

#include <string>

#include "platform/memtable/memtable.h"

namespace tv::worker {

// Settlement, street, house, building, flat.
inline constexpr const char* kAddressOrder = "npi;uli;domi;korp;kvi";

// Filters and orders a table of the job's own (an empty order keeps the table order). Throws FilterError
// for a filter that does not parse.
void Select(MemTable& accounts, const std::string& filter, const std::string& order);
// The same on a copy of every row of `from`.
void SelectAccounts(MemTable& to, const MemTable& from, const std::string& filter, const std::string& order);

}  // namespace tv::worker
