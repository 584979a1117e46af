#pragma once
// The turnover balance sheet of account 62.01 for the legal entities of a selection: per account its
// opening balance, the month's charges of each charge kind and their sum, its payments and the closing
// balance, then the totals with the balances split into debit and credit. Each kind of the book, and any
// kind charged that the book lacks, has a column headed with its name, so that every charge counts in the
// row's sum and its closing balance. Filled from the job's own copy of the month.
//
//   data::Tables month;
//   worker::LoadLedgerMonth(query, period, month);           // Kart, saldo, nach, Plat of the month
//   worker::Select(month.KartMemTable, filter, worker::kAddressOrder);  // the selection, in address order
//   worker::FillLedger(book.ActiveSheet(), month, {supplier, period, kinds});

#include <string>
#include <vector>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/office/worksheet.h"
#include "platform/sql/query.h"

namespace tv::worker {

inline constexpr const char* kLedgerTemplate = "62.xlsx";

// The month's accounts, balance rows, charges and payments: the columns the ledger, the legal entities'
// selection and the address order read.
void LoadLedgerMonth(sql::Query& q, const data::PeriodCode& month, data::Tables& t);

struct LedgerKind {
  std::string id, name;  // a charge kind of the book
};

struct LedgerSetup {
  std::string supplier;   // the requisites' short name
  data::PeriodCode month;
  std::vector<LedgerKind> kinds;  // the charge kinds' book
};

// The charge kinds' book as the ledger heads its columns with it.
std::vector<LedgerKind> LedgerKinds(MemTable& book);

// Walks the visible accounts of month.KartMemTable in their order; the charges, payments and balance rows
// are read unfiltered, each table once.
void FillLedger(office::Worksheet& sheet, data::Tables& month, const LedgerSetup& setup);

}  // namespace tv::worker
