#pragma once
// The card reload: the account's rows of one month read into the card's in-memory tables (the charge
// kinds, the month's norms and tariffs whole, the services, charges, payments, meters, balances and the kart
// row of the account alone), and the kart row's fields copied into the account's row of KartMemTable.
//
// Everything is read first into tables of its own and put in place only when every read succeeded, so a
// failed read leaves the card's tables as they were. The tables that bazLo loads whole then hold one
// account: their load flags are cleared, so the next job that asks for them reloads the whole month.

#include <array>
#include <string>

#include "data/period_code.h"
#include "program/program.h"

namespace tv::cards {

// The fields copied from the kart row into the list's row, in order; ID, KOD and SOOD keep the list's.
inline constexpr std::array<const char*, 32> kCardFields = {
    "n_du", "name",  "adr", "np",  "kod_ul",   "dom",      "korp",   "kv",  "n_tel", "k_chel", "vm_pri",
    "raute", "raion", "data_op", "summa_op", "kont", "udob", "saldo", "GRAF", "UF", "Uname",  "UnameAll",
    "Uadres", "inn",  "kpp", "rc",  "bank",    "dog",      "domi",   "uli", "npi",   "kvi"};
// A month switch copies the fields up to dog: the address numbers and names keep the list's.
inline constexpr size_t kMonthSwitchFields = 28;

// Reads the account's rows of month and puts them in place; copies the first `fields` of kCardFields into
// KartMemTable's current row and posts it. A database error propagates with nothing changed. Event thread.
void CardReload(program::Program& p, const std::string& id, const data::PeriodCode& month,
                size_t fields = kCardFields.size());

// The account's services, charges, payments, meters and balances of month as the database (the caller's
// transaction, when one is open) holds them now, in place of its rows in the card's tables, and the charge
// kinds, norms and tariffs whole; the other accounts' rows and the tables' filters stay. The kart row's
// fields go into KartMemTable's row of the account as CardReload copies them, and its mark (SOOD) too. A
// write's recomputation reads them so, and never charges from a copy another workstation has changed since:
// not at an old price, not by a mark set or cleared elsewhere. Event thread.
void ReloadAccountRows(program::Program& p, const std::string& id, const data::PeriodCode& month);

}  // namespace tv::cards
