#pragma once
// The selections of the documents: the fields of a document panel turned into a filter over the account
// table, so that the job walks the selected accounts in address order (settlement, street, house,
// building, flat) and the account hook lists them in report.kartfilter.
//
//   const auto panel = panels::ReadIndividualPanel(p);   // once, at the job's start
//   panels::Report report(code, panel.month);
//   ScopedFilter accounts(p.tables.KartMemTable);          // the old filter comes back after the job
//   panels::FilterFiz(p.tables, panel.fields, report, accounts);
//
// Texts from the fields enter the filter quoted (inner quotes doubled); a reference name that matches no
// row leaves its field out of the selection, which then widens instead of coming out empty.

#include <string>

#include "data/tables.h"
#include "panels/report.h"
#include "panels/selection_fields.h"
#include "platform/memtable/scoped_filter.h"

namespace tv::panels {

// The account columns each filter reads, for a job that loads only the columns it needs.
inline constexpr const char* kLegalSelectionColumns = "UF, NP, RAION, KOD_UL, UDOB";
inline constexpr const char* kIndividualSelectionColumns = "UF, NPI, ULI, DOM, RAUTE, KONT, UDOB, K_CHEL, VM_PRI";

// The filter texts. The reference books are read, never filtered.
std::string LegalFilter(data::Tables& tables, const LegalFields& fields);
std::string IndividualFilter(data::Tables& tables, const IndividualFields& fields);

// Empties report.kartfilter and switches the selection on through `accounts` (a guard over
// KartMemTable) with the report bound, so that the account hook fills it.
void FilterUr(data::Tables& tables, const LegalFields& fields, Report& report, ScopedFilter& accounts);
void FilterFiz(data::Tables& tables, const IndividualFields& fields, Report& report, ScopedFilter& accounts);

}  // namespace tv::panels
