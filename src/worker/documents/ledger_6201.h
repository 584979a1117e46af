#pragma once
// The turnover balance sheet of account 62.01 for the legal entities of a selection: per account its
// opening balance, the month's charges of kinds 1 and 2, its payments and the closing balance, then the
// totals with the balances split into debit and credit. Filled from the job's own copy of the month.
//
//   data::Tables month;
//   worker::LoadLedgerMonth(query, period, month);           // Kart, saldo, nach, Plat of the month
//   worker::Select(month.KartMemTable, filter, worker::kAddressOrder);  // the selection, in address order
//   worker::FillLedger(book.ActiveSheet(), month, {supplier, period});

#include <string>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/office/worksheet.h"
#include "platform/sql/query.h"

namespace tv::worker {

inline constexpr const char* kLedgerTemplate = "62.xlsx";

// The month's accounts, balance rows, charges and payments: the columns the ledger, the legal entities'
// selection and the address order read.
void LoadLedgerMonth(sql::Query& q, const data::PeriodCode& month, data::Tables& t);

struct LedgerSetup {
  std::string supplier;   // the requisites' short name
  data::PeriodCode month;
};

// Walks the visible accounts of month.KartMemTable in their order; the charges, payments and balance rows
// are read unfiltered, each table once.
void FillLedger(office::Worksheet& sheet, data::Tables& month, const LedgerSetup& setup);

}  // namespace tv::worker
