/*
 * Runs card writes as retried transactions of the main connection and supplies their checks and
 * helpers. WriteTurn reads the selected month once and gives TakeTurns a body that confirms the
 * month, checks the user and then runs the caller's statements. TakeTurns repeats that body in a
 * new transaction after each lost turn.
 */
#include "cards/card_write.h"

#include <iostream>

#include "billing/charge_run.h"
#include "cards/chronology_row.h"
#include "cards/panel_fields.h"
#include "data/db_error_text.h"
#include "data/open_month_hold.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/connection.h"
#include "platform/sql/db_error.h"
#include "platform/text/text.h"
#include "program/open_month_write.h"

namespace tv::cards {

namespace {

// Firebird: a row changed by a concurrent transaction (deadlock, update conflict, lock conflict).
constexpr long kConflictCodes[] = {335544336L, 335544451L, 335544345L};
// This counts all attempts, the first included: the fifth lost turn reaches the caller.
constexpr int kTurns = 5;

bool LostTurn(const sql::DbError& e) {
  for (long code : kConflictCodes)
    if (e.Has(code)) return true;
  return false;
}

}  // namespace

bool OpenMonthWrite(program::Program& p) {
  if (p.runner.OpenMonthSelected()) return true;
  p.Refuse(program::kOlderMonthLocked);
  return false;
}

void TakeTurns(sql::Connection& connection, const std::function<void()>& write) {
  for (int turn = 1;; ++turn) {
    try {
      sql::Transaction t(connection);
      write();
      t.Commit();
      return;
    } catch (const sql::DbError& e) {
      // Only the three conflict codes are retried. A WriteRefused or any other exception that is
      // not a DbError passes through without another attempt, its transaction left uncommitted.
      if (!LostTurn(e) || turn == kTurns) throw;
    }
  }
}

void WriteTurn(program::Program& p, const std::function<void()>& write) {
  const std::string month = billing::SelectedMonth(p.tables).Text();
  TakeTurns(p.db.DataConnection, [&] {
    // On every attempt the month row is held before the user check and before the caller's
    // statements.
    ConfirmOpenMonth(p, month);
    CheckUserStillListed(p);
    write();
  });
}

void ConfirmOpenMonth(program::Program& p, const std::string& month) {
  if (!data::HoldMonthIfOpen(p.db.PassTable, month)) throw MonthClosedMeanwhile();
}

void CheckUserStillListed(program::Program& p) {
  const std::string id = p.g.polzovatelid;
  if (id.empty()) return;
  const ResultSet rows = p.db.PassTable.Select({"select count(*) from pass where ID = ?", {Value(id)}});
  // A count of zero, or a count that is not a number, means the user's row is gone.
  if (rows.rows.at(0).at(0).AsNumber().value_or(0) == 0) throw UserGone();
}

std::string RefusalWords(const sql::DbError& error, std::string_view refusal) {
  std::cerr << "tarvelon: " << refusal << " " << error.what() << '\n';
  // The closing's trigger refuses rows of a month it has closed.
  if (std::string_view(error.what()).find("TV_MONTH_CLOSED") != std::string_view::npos) return kMonthClosedMeanwhile;
  const std::string headline = data::DbErrorHeadline(error);
  // A headline no different from an empty error's adds nothing, so the refusal stands alone.
  if (headline == data::DbErrorHeadline(sql::DbError(""))) return std::string(refusal);
  return std::string(refusal) + " " + headline;
}

void Chronicle(program::Program& p, const std::string& account, const std::string& znach, const std::string& dei) {
  WriteChronologyRow(p.runner, {.id = account, .tx = {}, .znach = znach, .oper = p.g.polzovatel, .dei = dei,
                                .dat = os::Today()});
}

bool SameStoredValue(const std::string& stored, const std::string& read) {
  const std::string_view a = text::Trim(stored), b = text::Trim(read);
  if (a == b) return true;
  // Trimmed texts are compared first, then numbers with commas read as points: "902,5" and "
  // 902.5" match, while "abc" and "abd" do not.
  const auto x = ParseDecimal(Replaced(std::string(a), ',', '.')), y = ParseDecimal(Replaced(std::string(b), ',', '.'));
  return x && y && *x == *y;
}

std::string FreeKey(program::Program& p, const std::string& table, const std::string& column, const std::string& key) {
  const std::string text = "select count(*) from " + table + " where " + column + " = ?";
  std::string candidate = key;
  // Each candidate is built from key, not from the previous candidate: with A and A-2 taken, the
  // result is A-3. Only the value is bound; table and column go into the statement's text.
  for (int n = 2; p.db.PassTable.Select({text, {Value(candidate)}}).rows.at(0).at(0).AsNumber().value_or(0) > 0; ++n)
    candidate = key + "-" + std::to_string(n);
  return candidate;
}

}  // namespace tv::cards
