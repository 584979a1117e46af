#pragma once
// What the pre-court claim (job 14) and the court application (job 15) work on, taken from the open card
// and the panel when the job is handed over, so that a card opened or a field typed while the job waits
// changes nothing in it.

#include <optional>
#include <string>
#include <vector>

#include "program/program.h"

namespace tv::panels {

inline constexpr const char* kPreCourtJob = "14";
inline constexpr const char* kCourtJob = "15";

struct ClaimAccount {
  std::string id, kod, name, adr, data_r, n_tel;
  double saldo = 0;
  double debt = 0;                 // the debt at the month's start: its balance rows' sum (the bulk claims)
  std::vector<std::string> kinds;  // the charge kind of each balance row, in row order
};

struct CourtOrder {
  std::string month;        // the selected month's code
  bool open_month = true;   // whether it was the open month
  ClaimAccount account;
  double sum = 0;           // the claimed sum
  // The court application's fields (empty for the pre-court claim).
  std::string judge, section, from_debtor, resolution, attorney, since;
};

// The card's account: its kart row, its balance rows' kinds from the charge kinds book. Event thread.
ClaimAccount CardAccount(program::Program& p);

// A claimed sum as typed: a point or a comma before the kopecks. None unless it is a number above zero
// (a negative sum would be written in words as a positive one).
std::optional<double> ClaimedSum(const std::string& text);
inline constexpr const char* kSumNotPositive = "Сумма долга должна быть положительным числом";

}  // namespace tv::panels
