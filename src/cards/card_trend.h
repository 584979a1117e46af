#pragma once
// The direction of an account's consumption over its twelve-month history GRAF ("v1,v2,...,v12,", oldest
// first): every month adds half the rise from the month before, a month whose pair sums to zero or less
// the opposite. Below zero the account consumes less and less: the card draws its chart in red.

#include <string>
#include <string_view>

namespace tv::cards {

// The history of a new account, and what a Null GRAF counts as.
inline constexpr std::string_view kEmptyHistory = "0,0,0,0,0,0,0,0,0,0,0,0,";

// Throws std::runtime_error naming the value when a month of the history is no number.
double ConsumptionTrend(std::string_view graf);

}  // namespace tv::cards
