/*
 * Select and SelectAccounts give a job its own filtered and ordered accounts. SelectAccounts turns
 * filtering off, copies every row of `from`, then selects on the copy; Select switches filtering
 * back on only for a non-empty filter.
 */
#include "worker/month/account_selection.h"

namespace tv::worker {

void Select(MemTable& accounts, const std::string& filter, const std::string& order) {
  accounts.SetFiltered(false);
  accounts.SetIndexFieldNames(order);
  accounts.SetFilter(filter);
  accounts.SetFiltered(!filter.empty());
}

void SelectAccounts(MemTable& to, const MemTable& from, const std::string& filter, const std::string& order) {
  to.SetFiltered(false);
  to.CopyFrom(from);
  Select(to, filter, order);
}

}  // namespace tv::worker
