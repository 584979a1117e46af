#pragma once
// The two registers of the individuals' payments in a month, filled from the job's own copy of the
// month's accounts (filtered to the selection) and payments:
// - the register of one payment kind over a date range, one line per payment, then the count and the
//   sums of payments and corrections;
// - the payment register: a row per day of the month and a column per payment kind that has payments
//   in the month, each cell what the selection paid that day in that kind.
// Each table is read once; a payment whose date does not read is skipped and noted for the operator.
// The service user's payments are never counted.

#include <chrono>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/memtable/memtable.h"
#include "platform/office/worksheet.h"
#include "platform/sql/query.h"

namespace tv::worker {

inline constexpr const char* kKindRegisterTemplate = "rs.xlsx";
inline constexpr const char* kPaymentRegisterTemplate = "ro.xlsx";

// The month's accounts and payments: the columns the registers and the individuals' selection read.
void LoadRegisterMonth(sql::Query& q, const data::PeriodCode& month, data::Tables& t);

struct KindRegisterSetup {
  std::string kind_name, kind_code;  // the kind as the operator named it and its code
  std::chrono::year_month_day from, to;
  std::string position, user;  // for the signature
};

// accounts: the selection (its visible rows); payments: the month's, in their order. Returns the notes
// on payments left out because their date does not read.
std::vector<std::string> FillKindRegister(office::Worksheet& sheet, MemTable& accounts, MemTable& payments,
                                          const KindRegisterSetup& setup);

struct PaymentRegisterSetup {
  data::PeriodCode month;
  std::string filter;  // the panel's selection as the heading shows it
  std::string position, user;
  std::chrono::year_month_day today;
};

// kinds: the payment kinds (kod, name) in their order. Returns the notes on payments of the selection
// left out because their date does not read or lies outside the month.
std::vector<std::string> FillPaymentRegister(office::Worksheet& sheet, MemTable& accounts, MemTable& payments,
                                             MemTable& kinds, const PaymentRegisterSetup& setup);

}  // namespace tv::worker
