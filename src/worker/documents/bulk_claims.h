#pragma once
// Pre-court claims in bulk: the debtors of a selection, and their claims written as blocks of the claim
// template one under another, a page each, so that a few hundred claims go to the printer as one job.
//
//   auto debtors = worker::ClaimDebtors(month, kinds);   // month: the job's copy, its accounts selected
//   worker::FillClaimBlocks(book.ActiveSheet(), chunk, org, month_start);

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "data/tables.h"
#include "panels/court_order.h"
#include "platform/office/worksheet.h"
#include "worker/documents/court_documents.h"

namespace tv::worker {

// One claim's rows in preds.xlsx: one page.
inline constexpr int kClaimRows = 48;
// Claims in one workbook and one print job.
inline constexpr size_t kClaimChunk = 500;
// A claim goes to balances strictly above this.
inline constexpr double kClaimBalance = 3000;

// The visible accounts of month.KartMemTable, in order, whose balance is above kClaimBalance (compared by
// kopecks) and that have no mark or the notice mark, each with the kinds of its balance rows (from
// month.saldoMemTable, unfiltered) named from `kinds` and its debt at the month's start, the sum of those
// rows in kopecks (what the card's claim panel offers). An account that owed nothing at the month's start
// has no debt to claim at that date: it is passed over, its number added to `no_debt` when given.
std::vector<panels::ClaimAccount> ClaimDebtors(data::Tables& month, MemTable& kinds,
                                               std::vector<std::string>* no_debt = nullptr);

// The claims into the template's sheet: the first in its own rows, each next one in a copy of them below,
// after a page break. Each claims the account's debt at month_start, the date it prints beside it.
void FillClaimBlocks(office::Worksheet& sheet, std::span<const panels::ClaimAccount> debtors,
                     const ClaimRequisites& org, std::chrono::year_month_day month_start);

}  // namespace tv::worker
