#include "worker/exchange/first_load_month.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/message_board.h"
#include "platform/text/text.h"
#include "worker/month/database_room.h"
#include "worker/month/month_tables.h"
#include "worker/month/structure_copies.h"

namespace tv::worker {
namespace {

struct FirstLoadName {
  const char* part;
  FirstLoadKind kind;
};
// Tried in this order: "plat.xlsx" holds no "ls.xlsx", so no name is taken for another's.
constexpr FirstLoadName kFirstLoadNames[] = {{"ls.xlsx", FirstLoadKind::Accounts},
                                             {"plat.xlsx", FirstLoadKind::Payments},
                                             {"pribor.xlsx", FirstLoadKind::Meters},
                                             {"nach.xlsx", FirstLoadKind::Charges},
                                             {"saldo.xlsx", FirstLoadKind::Balances}};

// What a workbook row takes in the database, with room to spare: an account's row with its 37 fields, its
// indexes' entries and the engine's slack (a charge, meter or payment row takes less).
constexpr std::uintmax_t kBytesPerRow = 1024;

bool MonthAfter(const data::PeriodCode& a, const data::PeriodCode& b) {
  return a.Year() * 12 + a.Month() > b.Year() * 12 + b.Month();
}

data::PeriodCode ClockMonth(std::chrono::year_month_day today) {
  return data::PeriodCode::FromMonth(static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())));
}

// The clock's month is made when no month is listed, or when it comes after the last one listed and that
// one holds no accounts (a new database): over a month with accounts it would leave them, their balances
// and payments behind in a month never closed, so accounts load into the open month and a closing opens
// the next one.
bool ClockMonthDue(data::Connections& db, const data::PeriodCode& clock, const std::optional<data::PeriodCode>& listed) {
  if (!listed) return true;
  if (!MonthAfter(clock, *listed)) return false;
  return db.PassTable.Select({"select first 1 ID from " + listed->Table("KART"), {}}).rows.empty();
}

}  // namespace

std::optional<FirstLoadKind> FirstLoadKindOf(const std::filesystem::path& file) {
  const std::string name = text::ToLower(file.filename().string());
  for (const FirstLoadName& n : kFirstLoadNames)
    if (name.find(n.part) != std::string::npos) return n.kind;
  return std::nullopt;
}

std::optional<data::PeriodCode> ListedOpenMonth(data::Connections& db) {
  const ResultSet last = db.PassTable.Select({"select per from period where id = (select max(id) from period)", {}});
  if (last.rows.empty()) return std::nullopt;
  return data::PeriodCode::Require(std::string(text::Trim(last.rows[0][0].AsText())));
}

bool FirstLoadMakesMonth(data::Connections& db, std::chrono::year_month_day today) {
  return ClockMonthDue(db, ClockMonth(today), ListedOpenMonth(db));
}

std::uintmax_t FirstLoadRoomNeeded(data::Connections& db, bool makes_month, int rows) {
  std::uintmax_t needed = static_cast<std::uintmax_t>(std::max(0, rows)) * kBytesPerRow;
  if (makes_month)
    needed += CopiesRoomNeeded(RoomOf(db.DataConnection.Database()), RoomOf(db.SMSCON.Database())) + MonthShare(db);
  return needed;
}

std::optional<std::string> FirstLoadRoomShortfall(data::Connections& db, bool makes_month, int rows) {
  return RoomShortfall(db, FirstLoadRoomNeeded(db, makes_month, rows),
                       makes_month ? "для копий баз, таблиц нового месяца и строк файла" : "для строк файла",
                       "загрузку");
}

FirstLoadMonth PrepareFirstLoadMonth(data::Connections& db, std::chrono::year_month_day today,
                                     const std::function<void()>& after_copy) {
  const data::PeriodCode clock = ClockMonth(today);
  const std::optional<data::PeriodCode> listed = ListedOpenMonth(db);
  if (!ClockMonthDue(db, clock, listed)) return {*listed, false, MonthAfter(clock, *listed)};

  sql::Query& q = db.PassTable;
  if (StructureDamaged(db)) throw std::runtime_error(kStructureDamaged);
  TakeStructureCopies(db);
  if (after_copy) after_copy();
  std::vector<std::pair<sql::Query*, std::string>> undo;  // DROP statements, newest first
  try {
    for (const MonthTableStatement& s : MonthTableStatements(clock, DogWidth::FirstLoad)) {
      sql::Query& runner = s.message_database ? db.smstab : q;
      runner.Execute({s.create, {}});
      undo.insert(undo.begin(), {&runner, "DROP TABLE " + clock.Table(s.table)});
    }
    for (const std::string& s : MonthIndexStatements(clock)) q.Execute({s, {}});
    db.smstab.Execute({data::BoardKeyStatement(clock), {}});
    sql::Transaction transaction(db.DataConnection);
    const ResultSet next = q.Select({"select coalesce(max(id), 0) + 1 from period", {}});
    q.Execute(PeriodRowStatement(static_cast<int>(next.rows.at(0).at(0).AsNumber().value_or(1)), clock));
    transaction.Commit();
  } catch (...) {
    for (const auto& [runner, statement] : undo) {
      try {
        runner->Execute({statement, {}});
      } catch (...) {
        // The first failure is the one the operator is told.
      }
    }
    throw;
  }
  return {clock, true, false};
}

}  // namespace tv::worker
