#pragma once
// The lines of the month's summary sheets, one per group of selected accounts, with their total line:
// the balance sheet, the realisation sheet, the realisation by meters and the imbalance sheet. Each sheet
// adds up the accounts' figures of one grouped pass (summary_month.h); the frame writes them
// (group_sheet.h). Divisions by a sum that can be zero give 0,00; the service user's payments that
// cannot be shared are told in the notes.

#include <optional>
#include <string>
#include <vector>

#include "worker/documents/group_sheet.h"
#include "worker/documents/summary_month.h"

namespace tv::worker {

enum class SheetVariant { Legal, Individuals };

struct SheetLines {
  std::vector<SheetLine> lines;
  std::vector<std::string> total;
  std::vector<std::string> notes;
};

// Balances of a group's accounts split by sign.
struct BalanceSplit {
  double debt = 0;
  double credit = 0;
};

// The previous month's balances of its selected accounts, by the groups of `grouping` (made over that
// month's accounts).
std::vector<BalanceSplit> BalancesByGroup(MemTable& accounts, const AccountGrouping& grouping);

// Legal entities: a line per listed budget, the accounts' own opening balance rows, payments with the
// service user's. Individuals: a line per settlement with selected accounts, the opening balances of
// `previous` (the month's balance rows when there is no earlier month), the service user's payments taken
// off the charges.
SheetLines BalanceSheetLines(SheetVariant variant, const SummaryMonth& month, const AccountGrouping& groups,
                             const std::optional<std::vector<BalanceSplit>>& previous);

// month_accounts: every account of the month, selected or not (the individuals' total percentage).
SheetLines RealisationLines(SheetVariant variant, const SummaryMonth& month, const AccountGrouping& groups,
                            int month_accounts);

SheetLines MeterRealisationLines(const SummaryMonth& month, const AccountGrouping& groups);
SheetLines ImbalanceLines(const SummaryMonth& month, const AccountGrouping& groups);

}  // namespace tv::worker
