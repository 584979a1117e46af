#pragma once
// The controllers' walk-around sheets, filled from the job's own copy of the open month: the accounts
// table filtered and ordered by the job (its visible rows are the selection), the other month tables
// whole.
//
//   data::Tables month;                                   // kIndividualWalkAroundMonth (list_columns.h)
//   worker::Select(month.KartMemTable, filter, worker::kAddressOrder);
//   worker::FillIndividualWalkAround(sheet, month, {open, filter_line});

#include <string>

#include "data/period_code.h"
#include "data/tables.h"
#include "panels/selection_fields.h"
#include "platform/office/worksheet.h"

namespace tv::worker {

inline constexpr const char* kIndividualWalkAroundTemplate = "ok.xlsx";
inline constexpr const char* kLegalWalkAroundTemplate = "ol.xlsx";
inline constexpr const char* kFilterMissing = "1Необходимо указать фильтр!";
// The sheet's rows besides the accounts': five above them, the count below.
inline constexpr int kIndividualWalkAroundFrameRows = 6;
// The message for a selection whose sheet buf.xls could not hold.
std::string TooManyForOneSheet(int accounts);

// The individuals' sheet covers a controller's round: it needs at least one of the fields that name a
// place, a person or a service (the residents' count and the meter switches alone are not a round).
bool NamesARound(const panels::IndividualFields& fields);
// "Фильтр: " and those fields, as the sheet's third row shows them.
std::string RoundLine(const panels::IndividualFields& fields);

struct IndividualWalkAroundSetup {
  data::PeriodCode month;  // the open month: the title, and the first day meters must still be verified on
  std::string round;       // RoundLine
};

// One row per selected account from row 6 (account, holder with residents and services, address and
// phone, opening balance, charges, balance, the meters' last readings, last payment), the count under
// them. The readings are gathered on a thread of their own while the rest is filled.
void FillIndividualWalkAround(office::Worksheet& sheet, data::Tables& month, const IndividualWalkAroundSetup& setup);

// One line per meter of each selected account that has meters, the holder and balance merged over the
// account's lines; accounts without meters get none.
void FillLegalWalkAround(office::Worksheet& sheet, data::Tables& month, const std::string& supplier,
                         const data::PeriodCode& open);

}  // namespace tv::worker
