#pragma once
// The built-in service user: the name a service login works under, and so the operator name of the
// payments and rows that the program itself enters. Reports leave its payments out of the cash totals.

namespace tv::data {

inline constexpr const char* kServiceUser = "Vned";

}  // namespace tv::data
