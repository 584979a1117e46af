#pragma once
// Re-indexing of a month: every account recomputed, and an account without a service token string gets
// one built from its service rows. All of it is written through one batch, which the caller commits;
// the batch runs the statements on its own thread while the next accounts are computed.

#include <vector>

#include "billing/account_rows.h"
#include "billing/month_bounds.h"
#include "billing/service_tokens.h"
#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/batch_thread.h"

namespace tv::worker {

using billing::ServiceTokens;

struct ReindexFigures {
  int accounts = 0;
  int token_strings = 0;  // empty token strings that were filled
  // Kinds priced at 0 for a missing norm or tariff, one line each, for the operator.
  std::vector<std::string> problems;
};

// month: the month's tables (the accounts in KartMemTable), as LoadMonthTables reads them; the filled
// token strings are set in KartMemTable too.
ReindexFigures ReindexMonth(data::Tables& month, const data::PeriodCode& code, sql::BatchThread& batch);

}  // namespace tv::worker
