#pragma once
// The four registers written for the bank and the post office from the open month: the payment register
// (what each account owes), the meter register (each account's first meter and its last reading) and the
// water and sewerage post registers (the month's charge with the opening balance of the kind).

#include <chrono>
#include <string>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/query.h"
#include "platform/text/register_lines.h"

namespace tv::worker {

struct BankRegisterSet {
  text::RegisterLines payments, meters, water, sewerage;
};

// Reads into the job's copy what the registers take of the open month, as the screen orders it, and the
// identity table into its FiasMemTable; returns the open month.
data::PeriodCode LoadBankRegisterMonth(sql::Query& q, data::Tables& month);

// month: the job's copy of the open month with Kart, nach, saldo and counts loaded (unfiltered); fias: the
// whole identity table; today: the workstation's date, which the post registers' month follows.
BankRegisterSet BuildBankRegisters(data::Tables& month, const data::PeriodCode& open, MemTable& fias,
                                   std::chrono::year_month_day today);

// "COUNTERS_" + inn + "_" + rc + "_001_" + mmdd + ".txt".
std::string MeterRegisterName(std::string_view inn, std::string_view rc, std::chrono::year_month_day today);

inline constexpr const char* kWaterRegisterName = "Pochta_voda.txt";
inline constexpr const char* kSewerageRegisterName = "Pochta_stoki.txt";

}  // namespace tv::worker
