#pragma once
// The filter hooks of the in-memory tables: while a table's filter is switched on, each row the expression
// accepts goes to its hook, which adds the row into the report bound to the filtering thread (report.h),
// case by case for the job that report belongs to. A hook never hides a row and never fails.
//
//   table                          what it adds (for the jobs named in filter_hooks.cpp)
//   KartMemTable, kartsMemTable    balances and residents; the selection's ids in kartfilter
//   kartdMemTable                  the counter's balances (sss3, sss4)
//   kart_uMemTable                 service rows, coefficients and residents of the amenities list
//   countstMemTable                accounts with a meter verified past the month; meters of the list
//   nachtMemTable                  charges by kind, metered or not
//   plattMemTable                  payments by group of payment kinds
//   saldoMemTable, saldotMemTable  opening balances by sign

#include <string_view>

#include "data/tables.h"
#include "panels/report.h"

namespace tv::panels {

// Sets the hooks on the tables; each adds into Report::Active() of the thread that filters.
void InstallFilterHooks(data::Tables& tables);

// The salary case of the payments hook, for a pass that groups the payments itself: a payment of the
// controllers' kind adds to platkor and platkol1, one of the money kinds to platop and platkol2 (a negative
// one takes its count back); the service user's payments are the caller's to leave out.
void AddSalaryPayment(Accumulators& a, std::string_view kind, double summa);

}  // namespace tv::panels

namespace tv::panels {

// A payment kind that corrects a balance without money changing hands (the documents' correction column).
bool IsCorrectionKind(std::string_view kind);

}  // namespace tv::panels
