/*
 * Serves the tests as two card workstations sharing one Firebird server. The constructor copies
 * the prepared card folder's main and message databases onto the server and points the test's own
 * check and board connections at them. It then runs the setup statements and only after that
 * starts stations A and B, so both open on the changed data. CloseMonthElsewhere runs the March
 * 2025 closing from a separate program on a temporary folder against the same databases.
 */
#include "two_stations.h"

#include <chrono>
#include <filesystem>

#include "data/tables.h"
#include "notify/board_feed.h"
#include "program/loading_mark.h"
#include "setup/program_folder.h"
#include "worker/closing/month_closing.h"

namespace tv::cards::test {

void Station::FollowBoard() {
  // The feed starts from the loading mark taken at this moment and polls every 20 ms.
  program->threads.Start("SMSS", [this, first = program::LoadingMark(*program)](std::stop_token stop) {
    notify::SMSS(*program, stop, first, std::chrono::milliseconds(20));
  });
  driver->WaitIdle();
}

TwoStations::TwoStations(const AttachHandlers& attach, const std::vector<std::string>& statements)
    : server("card-2ws") {
  const std::filesystem::path made = PreparedCardFolder();
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    std::filesystem::copy_file(made / file, server.Dir().Path() / file);
  check.Configure(server.DatabaseString(dbsetup::kMainDatabaseFile), {"SYSDBA", server.Password(), "UTF8"});
  board.Configure(server.DatabaseString(dbsetup::kMessageDatabaseFile), {"SYSDBA", server.Password(), "UTF8"});
  for (const std::string& statement : statements) Sql(statement);
  a = std::make_unique<Station>(server, "Смирнова", attach);
  b = std::make_unique<Station>(server, "Петрова", attach);
}

TwoStations::~TwoStations() {
  a.reset();
  b.reset();
}

void TwoStations::Sql(const std::string& statement) { query.Execute({statement, {}}); }

std::string TwoStations::One(const std::string& select) {
  const ResultSet rows = query.Select({select, {}});
  // A query with no rows gives "(none)"; otherwise the first column of the first row.
  return rows.rows.empty() ? "(none)" : std::string(rows.rows.at(0).at(0).AsText());
}

void TwoStations::CloseMonthElsewhere(const worker::StepHook& after_step) {
  tv::test::TempDir folder;
  program::Program other(folder.Path(), nullptr);
  other.db.Configure(server.DatabaseString(dbsetup::kMainDatabaseFile),
                     server.DatabaseString(dbsetup::kMessageDatabaseFile), {"SYSDBA", server.Password()});
  data::Tables month;
  worker::CloseMonth(other.db, data::PeriodCode::Require("k0325"), month, after_step);
  // The connections are closed here, before the temporary folder is destroyed.
  other.db.CloseAll();
}

}  // namespace tv::cards::test
