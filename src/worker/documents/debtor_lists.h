#pragma once
// The debtor lists and the disconnection list, written into their templates' first sheet from a selection
// of accounts that the job has made (its own copy, in address or table order). Nothing here reads the
// screen: the jobs read the panel and the month at their start and hand the values in.
//
//   MemTable accounts;                                  // the job's own copy of the month's accounts
//   worker::SelectAccounts(accounts, screen_accounts, filter, worker::kAddressOrder);
//   worker::FillDebtorList(book.ActiveSheet(), accounts, {kind, threshold, supplier, month});

#include <string>
#include <vector>

#include "data/period_code.h"
#include "platform/memtable/memtable.h"
#include "platform/office/worksheet.h"
#include "worker/month/account_selection.h"

namespace tv::worker {

inline constexpr const char* kDebtorListTemplate = "sdol.xlsx";
inline constexpr const char* kDisconnectionTemplate = "otkl.xlsx";
inline constexpr const char* kNoAccountsFound = "1По указанному фильтру лицевых счетов не найдено!";

enum class DebtorKind { Individuals, LegalEntities };

struct DebtorListSetup {
  DebtorKind kind;
  double threshold;          // listed from this balance up
  std::string supplier;      // the requisites' short name
  data::PeriodCode month;    // the month the balances belong to
};

// The threshold typed on a panel, in the workstation's number format; throws std::invalid_argument
// naming the text when it is no number.
double ParseThreshold(const std::string& text);

// One row per account whose balance reaches the threshold, framed, with the total in words below. The
// balances are headed as owed at the next month's first day: they hold the month's charges and payments.
void FillDebtorList(office::Worksheet& sheet, MemTable& accounts, const DebtorListSetup& setup);

// The accounts of the disconnection list and the grounds under each. meters: the month's meters (any
// order; an account's first meter in table order gives the last reading). Returns the notes for the
// operator on accounts whose history or last payment could not be read; such an account is judged as
// the notes say and the list goes on.
std::vector<std::string> FillDisconnectionList(office::Worksheet& sheet, MemTable& accounts, MemTable& meters,
                                               const data::PeriodCode& month);

}  // namespace tv::worker
