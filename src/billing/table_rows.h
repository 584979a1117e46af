#pragma once
// Between the in-memory tables and the computation: one account's rows read from what the tables show
// (the caller has filtered them to the account, or loaded only its rows), and the computation's changes
// written back to the same rows.

#include "billing/account_rows.h"
#include "billing/charge_rules.h"
#include "data/tables.h"

namespace tv::billing {

// The account on which KartMemTable stands, with the visible rows of kart_u, counts, saldo, nach and
// plat. The tables' cursors do not move.
AccountRows ReadAccountRows(data::Tables& t);
// The id of the account on which KartMemTable stands; throws when the table is empty.
std::string AccountId(data::Tables& t);

// Mirrors the outcome in the tables: balance rows added, rows of dropped kinds deleted, charge rows
// updated (found by kind among the visible rows) or appended, and the account row's balance, mark and
// meter flag. An account row the card left in edit state stays in it.
void ApplyToTables(data::Tables& t, const AccountRows& rows, const ChargeOutcome& outcome);

}  // namespace tv::billing
