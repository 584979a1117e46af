#pragma once
// The open account's service rows as the service token string is built from them (billing/service_tokens.h),
// and the refusal of a string too long for its column.

#include <string>
#include <vector>

#include "billing/service_tokens.h"
#include "program/program.h"

namespace tv::cards {

// The open account's service rows of kart_uMemTable, in order (charge kind and norm).
std::vector<billing::ServiceRow> AccountServiceRows(data::Tables& t);

std::string TooManyServicesText();

}  // namespace tv::cards
