#pragma once
// The service token string of an account (kart.UDOB): "t" + charge kind + "r" and "u" + norm code + "d"
// for each of its service rows in order, each token once, so that the accounts can be searched by service
// with LIKE '%t3r%' without reading their service rows. The letters around a number keep kind 1 from
// matching inside kind 11.

#include <string>
#include <vector>

#include "program/program.h"

namespace tv::cards {

inline constexpr std::size_t kServiceTokensWidth = 50;  // the width of kart.UDOB

struct ServiceRow {
  std::string kind;  // PR_NACH
  std::string norm;  // KOD_UD
};

// Rows (1,5), (2,5), (1,7) give "t1ru5dt2ru7d".
std::string ServiceTokens(const std::vector<ServiceRow>& rows);

// The open account's service rows of kart_uMemTable, in order.
std::vector<ServiceRow> AccountServiceRows(data::Tables& t);

// The refusal of a string longer than its column.
std::string TooManyServicesText();

}  // namespace tv::cards
