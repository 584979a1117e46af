#pragma once
// The detail of one account month by month ("k1.xlsx"): opening balance, meter readings, tariffs, charge
// kinds, quantities and amounts, payments with their kinds and the closing balance of each month, then the
// totals over the range, the balance at its end in words, the signature and the supplier. The writer fills
// a sheet from the account's months as the reader gives them and reads nothing of the screen.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "data/account_months.h"
#include "platform/office/worksheet.h"

namespace tv::worker {

inline constexpr const char* kAccountDetailTemplate = "k1.xlsx";
inline constexpr data::MonthPart kDetailParts[] = {data::MonthPart::Kart, data::MonthPart::Saldo,
                                                   data::MonthPart::Nach, data::MonthPart::Plat,
                                                   data::MonthPart::Counts, data::MonthPart::Tarif};

// The months of the detail, in the period list's order: from the first listed month that is not before
// `from` and begins on or after the day the account was opened, up to and including the month `to`, or to
// the end of the list when `to` does not follow. Empty when no listed month qualifies.
std::vector<data::PeriodCode> DetailMonths(const std::vector<data::PeriodCode>& periods,
                                           std::chrono::year_month_day from, std::chrono::year_month_day opened,
                                           std::chrono::year_month_day to);

struct DetailSetup {
  std::string name, address, kod, residents;  // of the account
  std::string signature;                      // position + ": ________________ " + name of the user
  std::string supplier;                       // the requisites' short name
};

// kinds: the charge kinds (id, name); payment_kinds: korr (kod, name). Returns a note for each reading
// that is no number (its line stays empty).
std::vector<std::string> WriteAccountDetail(office::Worksheet& sheet, const data::AccountMonths& months,
                                            MemTable& kinds, MemTable& payment_kinds, const DetailSetup& setup);

}  // namespace tv::worker
