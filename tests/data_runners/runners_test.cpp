/*
 * Checks StatementRunner and MonthLoader against real databases copied from a prepared program
 * folder. The selected row of the in-memory period table drives both. ExecSQL acts only while the
 * last, open month is selected, while SExecSQL runs whatever is selected. bazLo loads the selected
 * month's table into memory once, keeping a per-table flag and a period count. A change in that
 * count forces a reload for the first table asked after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/connections.h"
#include "data/month_loader.h"
#include "data/statement_runner.h"
#include "data/tables.h"
#include "platform/sql/db_error.h"
#include "setup/program_folder.h"
#include "support/prepared_folder.h"
#include "support/temp_dir.h"
#include "worker/month/month_tables.h"

namespace tv::data {
namespace {

// A program folder with two months, k1126 and the open month k1226, and the period table in memory.
class RunnersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The month is made once in the prepared folder, and its two files are copied so each test
    // writes to its own databases.
    const std::filesystem::path made = tv::test::PreparedFolder("runners: November 2026", [](const auto& to) {
      dbsetup::NewProgramFolder folder(to);
      folder.CreateDatabases(PeriodCode::Require("k1126"));
      folder.Finish();
    });
    std::filesystem::create_directory(dir.Path() / "prog");
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      std::filesystem::copy_file(made / file, dir.Path() / "prog" / file);
    db.Configure((dir.Path() / "prog" / "DATA.FDB").string(), (dir.Path() / "prog" / "MES.FDB").string(), {});
    StatementRunner boot(db, tables.PERIODMemTable);
    // With k1126 as the only row it is the last and so the open month, which lets the boot
    // runner's ExecSQL writes reach the database. The second load then brings in k1226 as the last
    // row.
    LoadPeriods();  // one month: it is the open one
    worker::CreateMonthTables(
        PeriodCode::Require("k1226"), 2, worker::DogWidth::MonthClosing,
        [&](const sql::Statement& s) { boot.ExecSQL(s); }, [&](const sql::Statement& s) { boot.SExecSQL(s); });
    LoadPeriods();
  }
  void LoadPeriods() {
    // Ordering by id puts the open month last, where Last selects it.
    auto cursor = db.PassTable.Open({"select * from period order by id", {}});
    tables.PERIODMemTable.LoadFrom(*cursor);
    // The cursor is released as soon as its rows are copied into memory.
    cursor.reset();
    tables.PERIODMemTable.Last();
  }
  long long Count(const std::string& table) {
    // The table name is pasted into the text, so only the test's own fixed names are passed here.
    return db.PassTable.Select({"select count(*) from " + table, {}}).rows[0][0].Integer();
  }
  void AddNach(const std::string& table, const std::string& id) {
    db.PassTable.Execute({"insert into " + table + " (ID, KOL, SUMMA, PR_NACH) values (?, 1, 10, '1')", {id}});
  }

  test::TempDir dir;
  Connections db;
  Tables tables;
  // Members are built in declaration order, so db and tables exist before runner and loader take
  // references to them.
  StatementRunner runner{db, tables.PERIODMemTable};
  MonthLoader loader{db, tables};
};

TEST_F(RunnersTest, ExecSqlWritesOnlyInTheOpenMonth) {
  const sql::Statement insert{"insert into nach1226 (ID, KOL, SUMMA, PR_NACH) values (?, ?, ?, ?)",
                              {"77", "1.000", "12.50", "1"}};
  // Prior from the last row selects k1126.
  tables.PERIODMemTable.Prior();  // an older month selected
  EXPECT_FALSE(runner.OpenMonthSelected());
  EXPECT_NO_THROW(runner.ExecSQL(insert));
  // With an older month selected, even text that is not SQL returns quietly: nothing reaches the
  // database.
  EXPECT_NO_THROW(runner.ExecSQL({"this is not sql", {}}));  // not even parsed
  EXPECT_EQ(Count("nach1226"), 0);

  tables.PERIODMemTable.Last();
  runner.ExecSQL(insert);
  EXPECT_EQ(Count("nach1226"), 1);
  // With the open month selected, bad and empty statements reach the engine and throw.
  EXPECT_THROW(runner.ExecSQL({"this is not sql", {}}), sql::DbError);
  EXPECT_THROW(runner.ExecSQL({"", {}}), sql::DbError);
}

TEST_F(RunnersTest, SExecSqlAlwaysRuns) {
  tables.PERIODMemTable.First();
  // SExecSQL runs with the first month selected, and the row is counted through smstab, which
  // holds the stopi tables.
  runner.SExecSQL({"insert into stopi1226 (id, polz, text) values (?, ?, ?)", {"1", "Иванова", "Всем привет"}});
  EXPECT_EQ(db.smstab.Select({"select count(*) from stopi1226", {}}).rows[0][0].Integer(), 1);
  EXPECT_THROW(runner.SExecSQL({"selec", {}}), sql::DbError);
}

TEST_F(RunnersTest, BazLoReadsOnceUntilAskedAgain) {
  AddNach("nach1226", "1");
  // One call fills both nachMemTable and nachtMemTable and sets nachi to 1.
  loader.bazLo("nach", false);
  EXPECT_EQ(tables.nachMemTable.RecordCount(), 1);
  EXPECT_EQ(tables.nachtMemTable.RecordCount(), 1);
  EXPECT_EQ(loader.nachi, 1);

  AddNach("nach1226", "2");
  // A call with false after a load reads nothing, while true forces the reload.
  loader.bazLo("nach", false);  // loaded: nothing is read
  EXPECT_EQ(tables.nachMemTable.RecordCount(), 1);
  loader.bazLo("nach", true);
  EXPECT_EQ(tables.nachMemTable.RecordCount(), 2);
  EXPECT_EQ(tables.nachtMemTable.RecordCount(), 2);
  // DataConnection3 is closed again once the load ends.
  EXPECT_FALSE(db.DataConnection3.Connected());  // open only while loading
}

TEST_F(RunnersTest, BazLoReadsTheSelectedMonth) {
  AddNach("nach1126", "old");
  // With k1126 selected, bazLo reads nach1126 rather than the open month.
  tables.PERIODMemTable.First();
  loader.bazLo("nach", true);
  ASSERT_EQ(tables.nachMemTable.RecordCount(), 1);
  EXPECT_EQ(tables.nachMemTable.FieldByName("id").AsString(), "old");
}

TEST_F(RunnersTest, ANewMonthReloadsOnlyTheFirstTableAsked) {
  loader.bazLo("nach", false);
  loader.bazLo("saldo", false);
  AddNach("nach1226", "1");
  db.PassTable.Execute({"insert into saldo1226 (ID, SUMMA, PR_NACH) values ('1', 5, '1')", {}});

  // One more month listed: the shared count notices it once.
  tables.PERIODMemTable.Append();
  tables.PERIODMemTable.FieldByName("id").Set(3);
  tables.PERIODMemTable.FieldByName("per").Set("k0127");
  tables.PERIODMemTable.Post();
  // Locate returns the selection to k1226, so only the period count has changed.
  tables.PERIODMemTable.Locate("per", {Value("k1226")});

  // saldo is reloaded because the count differs. That call stores the new count, so nach, asked
  // next, sees no change and keeps its earlier empty load.
  loader.bazLo("saldo", false);
  EXPECT_EQ(tables.saldoMemTable.RecordCount(), 1);
  loader.bazLo("nach", false);
  EXPECT_EQ(tables.nachMemTable.RecordCount(), 0);
}

TEST_F(RunnersTest, KartFlagAndUnknownNames) {
  db.PassTable.Execute({"insert into kart1226 (ID, KOD, NAME) values ('1', '100', 'Петров')", {}});
  // Setting karti and peri by hand marks kart as loaded for the current count, so the unforced
  // call reads nothing.
  loader.karti = 1;
  loader.peri = tables.PERIODMemTable.RecordCount();
  loader.bazLo("Kart", false);
  EXPECT_FALSE(tables.KartMemTable.Active() && tables.KartMemTable.RecordCount() > 0);
  // karts is no table's name, so even a forced call loads nothing.
  loader.bazLo("karts", true);
  EXPECT_FALSE(tables.KartMemTable.Active() && tables.KartMemTable.RecordCount() > 0);
  // Either spelling names the one table of the accounts.
  for (const char* name : {"kart", "Kart", "KART"}) {
    db.PassTable.Execute({"update kart1226 set NAME = ?", {name}});
    loader.bazLo(name, true);
    ASSERT_EQ(tables.KartMemTable.RecordCount(), 1) << name;
    EXPECT_EQ(tables.KartMemTable.FieldByName("NAME").AsString(), name);
  }
  // Forced reloads of an already loaded table leave the flag at 1.
  EXPECT_EQ(loader.karti, 1);
}

TEST_F(RunnersTest, AFailedLoadLeavesTheFlagClear) {
  // Dropping the table makes the load fail. countsi stays 0, so the next call tries again, and the
  // connection is closed even after the failure.
  db.PassTable.Execute({"drop table counts1226", {}});
  EXPECT_THROW(loader.bazLo("counts", false), sql::DbError);
  EXPECT_EQ(loader.countsi, 0);
  EXPECT_FALSE(db.DataConnection3.Connected());
}

}  // namespace
}  // namespace tv::data
