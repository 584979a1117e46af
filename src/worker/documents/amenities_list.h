#pragma once
// The amenities list: per charge kind the selected individuals' debit and credit balances, and per norm
// of the kind its tariff, its volume and the counts of services, subscribers and residents, split into
// accounts billed by norm and accounts with a valid meter. Filled from the job's own copy of the selected
// month: KartMemTable filtered to the selection, udob, tarif, kart_u and saldo whole.

#include <string>
#include <vector>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/office/worksheet.h"

namespace tv::worker {

inline constexpr const char* kAmenitiesTemplate = "sudob.xlsx";

struct ChargeKind {
  std::string id, name;
};

struct AmenitiesSetup {
  data::PeriodCode month;
  std::string filter_line;  // "Фильтр: ..." when the panel named a selection, else empty
  std::string signature;    // the signature row
  std::vector<ChargeKind> kinds;  // in the reference book's order
};

// Returns notes for the operator: a service whose coefficient is no number is skipped, an account whose
// residents' count is no number counts none.
std::vector<std::string> FillAmenitiesList(office::Worksheet& sheet, data::Tables& month, const AmenitiesSetup& setup);

// A count as its shortest decimal text with the workstation's separator: 3, 2,5.
std::string CountText(double count);

}  // namespace tv::worker
