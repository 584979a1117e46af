#pragma once
// The month a first load fills: the kind of workbook told by its file's name, and the month of the
// clock created when it comes after the last one listed and that one holds no accounts (or none is
// listed): its tables first, the period row last, so that a failure leaves no period naming tables that
// are not there, and what was made is dropped again.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/connections.h"
#include "data/period_code.h"

namespace tv::worker {

enum class FirstLoadKind { Accounts, Payments, Meters, Charges, Balances };

// By the file's own name ("ls.xlsx", "plat.xlsx", "pribor.xlsx", "nach.xlsx", "saldo.xlsx" within it,
// in any letter case), never by the folders above it; nothing for any other name.
std::optional<FirstLoadKind> FirstLoadKindOf(const std::filesystem::path& file);

struct FirstLoadMonth {
  data::PeriodCode open;  // the open month the load writes into, as the database lists it
  bool created = false;
  // The clock's month comes after the open month, which holds accounts: it is not made here (the accounts
  // would stay behind in a month never closed); a closing opens it.
  bool clock_later = false;
};

// The open month after the clock's month was made when due: when no month is listed, or when it comes
// after the last one listed and that one holds no accounts. Both databases are copied beside them (see
// TakeStructureCopies) before it is made.
// Throws what the database throws, after dropping what this call made.
// after_copy: where a test breaks the run, once the copies are taken and before the first table is made.
FirstLoadMonth PrepareFirstLoadMonth(data::Connections& db, std::chrono::year_month_day today,
                                     const std::function<void()>& after_copy = {});

// Whether a load of accounts on `today` makes the clock's month first.
bool FirstLoadMakesMonth(data::Connections& db, std::chrono::year_month_day today);

// The bytes a load of `rows` workbook rows needs on the disk of the databases, and, when it makes the
// month, the copies of the databases and the month's tables.
std::uintmax_t FirstLoadRoomNeeded(data::Connections& db, bool makes_month, int rows);
// The operator's refusal when the disk lacks that room; nothing when it has it or the databases are
// behind a server.
std::optional<std::string> FirstLoadRoomShortfall(data::Connections& db, bool makes_month, int rows);

// The open month as the database lists it (the last period row); nothing when none is listed.
std::optional<data::PeriodCode> ListedOpenMonth(data::Connections& db);

}  // namespace tv::worker
