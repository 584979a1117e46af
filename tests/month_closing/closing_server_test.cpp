// Two workstations on one pair of databases through a Firebird server close the same month. While the
// first is in the middle of its closing the second is refused at once and makes nothing; once the first
// has committed, the second is refused by the month. A payment the second workstation posts into the
// closed month, during the closing or after it, is refused, so the new balances miss none.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "billing_fixture.h"
#include "data/period_code.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"
#include "worker/closing/month_closing.h"
#include "worker/month/month_data.h"
#include "worker/month/month_tables.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

class Workstation {
 public:
  Workstation(const std::string& main_db, const std::string& messages_db, const sql::Credentials& login)
      : program_(folder_.Path(), nullptr) {
    program_.db.Configure(main_db, messages_db, login);
  }
  ~Workstation() { program_.db.CloseAll(); }
  data::Connections& Db() { return program_.db; }
  long long Count(const std::string& statement) {
    return program_.db.PassTable.Select({statement, {}}).rows.at(0).at(0).Integer();
  }
  void PostPayment(const std::string& table) {
    program_.db.PassTable.Execute(
        {"insert into " + table + " (ID, SUMMA, PR_SUB, PS_TXT, RAB_M) values (?, ?, ?, ?, ?)",
         {"961", 50.0, "о", "", "Петрова"}});
  }

 private:
  test::TempDir folder_;
  program::Program program_;
};

TEST(MonthClosingThroughAServer, OneClosingAtATimeAndNoPaymentIntoTheClosedMonth) {
  test::FirebirdServer server("closing-2");
  {
    BillingFixture made("k0226");
    made.Put({.id = "961", .services = {{"2", "2"}}, .saldo_rows = {{"2", 0, 10}}, .payments = {{30, "о"}}});
    made.P().db.CloseAll();
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      std::filesystem::copy_file(made.P().Folder() / file, server.Dir().Path() / file);
  }
  const sql::Credentials login{"SYSDBA", server.Password()};
  Workstation first(server.DatabaseString(dbsetup::kMainDatabaseFile),
                    server.DatabaseString(dbsetup::kMessageDatabaseFile), login);
  Workstation second(server.DatabaseString(dbsetup::kMainDatabaseFile),
                     server.DatabaseString(dbsetup::kMessageDatabaseFile), login);
  const data::PeriodCode february = data::PeriodCode::Require("k0226");
  const long long charts = first.Count("select count(*) from graf");

  data::Tables closed_by_first;
  int refusals_during = 0;
  CloseMonth(first.Db(), february, closed_by_first, [&](std::string_view step) {
    if (step != "history") return;
    data::Tables month;
    try {
      CloseMonth(second.Db(), february, month);
    } catch (const std::runtime_error& e) {
      ++refusals_during;
      EXPECT_NE(std::string(e.what()).find("сейчас закрывается на другом рабочем месте"), std::string::npos)
          << e.what();
    }
    EXPECT_THROW(second.PostPayment("PLAT0226"), std::exception);
  });
  EXPECT_EQ(refusals_during, 1);

  data::Tables month;
  try {
    CloseMonth(second.Db(), february, month);
    ADD_FAILURE() << "the second workstation closed the month again";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("уже закрыт на другом рабочем месте"), std::string::npos) << e.what();
  }
  EXPECT_THROW(second.PostPayment("PLAT0226"), std::exception);

  EXPECT_EQ(second.Count("select count(*) from period where per='k0326'"), 1);
  EXPECT_EQ(second.Count("select count(*) from period where per='k0426'"), 0);
  EXPECT_EQ(second.Count("select count(*) from graf"), charts + 1);
  EXPECT_EQ(second.Count("select count(*) from plat0226"), 1);
  EXPECT_EQ(second.Count("select count(*) from saldo0326 where ID='961'"), 1);
}

// Through a server the closing sends its runs of single-row writes in blocks of rows: the databases it
// leaves hold what the embedded closing of the same month leaves, row for row and value for value.
TEST(MonthClosingThroughAServer, LeavesWhatTheEmbeddedClosingLeaves) {
  test::FirebirdServer server("closing-blocks");
  const data::PeriodCode november = data::PeriodCode::Require("k1127");
  BillingFixture embedded("k1127");
  // Enough accounts for full blocks, smaller ones and single rows in every run: histories, balances
  // carried with charges and payments spread, charges, meters, accounts' balances.
  for (int n = 0; n < 150; ++n) {
    const std::string id = std::to_string(5000 + n);
    const std::string reading = std::to_string(n % 7) + (n % 2 ? ",5" : ".25");
    embedded.Put({.id = id, .services = {{"1", "1", "1"}, {"2", "2"}},
                  .meters = {{"1", "m" + id, "01.01.2020", "01.01.2030", "1", reading}},
                  .saldo_rows = {{"1", n % 3 * 1.0, n * 1.125}, {"2", 1, -n * 0.5}},
                  .payments = {{n % 4 ? 10.0 + n : -5.0, "о"}}});
  }
  embedded.P().db.CloseAll();
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    std::filesystem::copy_file(embedded.P().Folder() / file, server.Dir().Path() / file);
  Workstation remote(server.DatabaseString(dbsetup::kMainDatabaseFile),
                     server.DatabaseString(dbsetup::kMessageDatabaseFile), {"SYSDBA", server.Password()});

  data::Tables by_server, by_embedded;
  int blocks = 0;
  remote.Db().DataConnection.SetStatementObserver(
      [&blocks](const sql::Statement& s, bool) { blocks += s.text.starts_with("EXECUTE BLOCK"); });
  const ClosingFigures remote_figures = CloseMonth(remote.Db(), november, by_server);
  remote.Db().DataConnection.SetStatementObserver({});
  EXPECT_GT(blocks, 0);
  const ClosingFigures local_figures = CloseMonth(embedded.P().db, november, by_embedded);
  EXPECT_EQ(remote_figures.accounts, 150);
  EXPECT_EQ(remote_figures.nachmes, local_figures.nachmes);
  EXPECT_EQ(remote_figures.oplmes, local_figures.oplmes);

  std::vector<std::string> tables{"graf", "period"};
  for (const char* base : kMonthBases) {
    tables.push_back(november.Table(base));
    tables.push_back(remote_figures.opened.Table(base));
  }
  for (const std::string& table : tables) {
    const sql::Statement all{"select * from " + table, {}};
    const ResultSet want = embedded.P().db.PassTable.Select(all);
    EXPECT_TRUE(!want.rows.empty() || table == remote_figures.opened.Table("Plat")) << table;
    EXPECT_EQ(remote.Db().PassTable.Select(all).rows, want.rows) << table;
  }
}

}  // namespace
}  // namespace tv::worker
