#include "two_stations.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "data/conn_file.h"
#include "data/db_settings.h"
#include "data/tables.h"
#include "notify/board_feed.h"
#include "platform/speech/recording_voice.h"
#include "program/loading_mark.h"
#include "setup/program_folder.h"
#include "support/driver_script.h"
#include "worker/closing/month_closing.h"

namespace tv::cards::test {

Station::Station(const tv::test::FirebirdServer& server, const std::string& user, const AttachHandlers& attach) {
  const std::filesystem::path made = PreparedCardFolder();
  std::filesystem::copy_file(made / data::kIniFileName, folder_.Path() / data::kIniFileName);
  std::ofstream(folder_.Path() / data::kIniFileName, std::ios::app)
      << "\ndatabase.user = SYSDBA\ndatabase.password = " << server.Password() << "\n";
  data::ConnFile({"127.0.0.1/" + std::to_string(server.Port()), server.Dir().File(dbsetup::kMainDatabaseFile),
                  server.DatabaseString(dbsetup::kMainDatabaseFile)})
      .Save(folder_.Path() / data::ConnFile::kFileName);
  program = std::make_unique<program::Program>(folder_.Path(), std::make_unique<speech::RecordingVoice>());
  driver = std::make_unique<app::Driver>(*program, out);
  StartCardProgram(*program, *driver, preview_, attach);
  program->g.polzovatel = user;
}

Station::~Station() { driver->Finish(); }

std::string Station::Run(const std::string& script) { return tv::test::RunDriverScript(*driver, out, script); }

std::string Station::Show(const std::string& control) { return driver->Show(control, "Text"); }

void Station::Open(const std::string& kod) {
  ListAccountOn(*program, kod);
  ASSERT_EQ(Run("key Enter\n"), "");
}

void Station::FollowBoard() {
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
  return rows.rows.empty() ? "(none)" : std::string(rows.rows.at(0).at(0).AsText());
}

void TwoStations::CloseMonthElsewhere() {
  tv::test::TempDir folder;
  program::Program other(folder.Path(), nullptr);
  other.db.Configure(server.DatabaseString(dbsetup::kMainDatabaseFile),
                     server.DatabaseString(dbsetup::kMessageDatabaseFile), {"SYSDBA", server.Password()});
  data::Tables month;
  worker::CloseMonth(other.db, data::PeriodCode::Require("k0325"), month);
  other.db.CloseAll();
}

}  // namespace tv::cards::test
