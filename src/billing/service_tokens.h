#pragma once
// The service token string of an account (kart.UDOB): "t" + charge kind + "r" and "u" + norm code + "d"
// for each of its service rows in order, each token once, so that the accounts can be searched by service
// with LIKE '%t3r%' without reading their service rows. The letters around a number keep kind 1 from
// matching inside kind 11. The card writes it with every service change, re-indexing fills it in.

#include <cstddef>
#include <string>
#include <vector>

#include "billing/account_rows.h"

namespace tv::billing {

inline constexpr std::size_t kServiceTokensWidth = 50;  // the width of kart.UDOB

// Rows (1,5), (2,5), (1,7) give "t1ru5dt2ru7d".
std::string ServiceTokens(const std::vector<ServiceRow>& services);

}  // namespace tv::billing
