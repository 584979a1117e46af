#pragma once
// The start summary in the chart box's label vizar: the month's charges per charge kind, then its payments
// and corrections, sums in the workstation's money format. A charge kind without charges above 0 gets no
// paragraph; a month whose ordinary payments sum to nothing shows neither payments nor corrections (the
// corrections are the payment kinds б, и, к, п, ф; a payment without a kind counts in neither sum).

#include <string>

#include "data/period_code.h"
#include "platform/memtable/memtable.h"
#include "platform/sql/query.h"

namespace tv::login {

// "Водоснабжение начислено: \n1 234,50 руб." per kind with charges, paragraphs separated by an empty line.
std::string ChargesSummary(sql::Query& query, MemTable& kinds, const data::PeriodCode& month);

// "\n\nОплачено: \n... руб. " and "\n\nИзменено: \n... руб. ", to be appended to the charges; each stops
// the rest when its sum is empty or cannot be read.
std::string PaymentsSummary(sql::Query& query, const data::PeriodCode& month);

// Both parts, read together by the reference-book loader once the charge kinds are in, while the account
// loader is still reading the accounts; the account loader shows them when the books are in.
struct StartSummary {
  std::string charges, payments;
};
StartSummary ReadStartSummary(sql::Query& query, MemTable& kinds, const data::PeriodCode& month);

}  // namespace tv::login
