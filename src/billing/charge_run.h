#pragma once
// nach's computation on the main form's tables, everything but the drawing: reads the account on which
// KartMemTable stands with the rows the other tables show, computes, runs the statements through the
// sink, mirrors the changes in the tables, leaves saldoMemTable, nachMemTable and PlatMemTable
// filtered to the account and puts the cursors of nach, saldo, kart_u and counts back on the record
// numbers they had. A date or number that cannot be read stops the run before anything is written.

#include "billing/account_rows.h"
#include "billing/charge_books.h"
#include "billing/charge_rules.h"
#include "billing/statement_sink.h"
#include "data/tables.h"

namespace tv::billing {

struct AccountCharges {
  AccountRows rows;  // as the tables show them afterwards
  ChargeOutcome outcome;
};

// display: a run for the screen (orphan rows of the account are deleted); false for the worker's runs.
// books: read from the tables when not given.
AccountCharges RecomputeAccount(data::Tables& t, const StatementSink& sink, const MonthBounds& bounds, bool display,
                                const ChargeBooks* books = nullptr);

// The selected month: the period code of PERIODMemTable's current row.
data::PeriodCode SelectedMonth(data::Tables& t);

// "id=" + the quoted id, as the tables are filtered to one account.
std::string AccountFilter(const std::string& id);

}  // namespace tv::billing
