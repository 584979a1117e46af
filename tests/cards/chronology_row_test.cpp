// The chronology row: its six columns as written, nothing in an older month, and kept or lost with the
// caller's transaction.

#include <gtest/gtest.h>

#include <filesystem>

#include "cards/chronology_row.h"
#include "data/connections.h"
#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/connection.h"
#include "platform/sql/db_error.h"
#include "setup/program_folder.h"
#include "support/prepared_folder.h"
#include "support/temp_dir.h"

namespace tv::cards {
namespace {

using namespace std::chrono;

class ChronologyRowTest : public ::testing::Test {
 protected:
  // One program folder made for a build of the test program; each test works on its own copy.
  static void SetUpTestSuite() {
    made = test::PreparedFolder("cards: November 2025", [](const std::filesystem::path& to) {
      dbsetup::NewProgramFolder folder(to);
      folder.CreateDatabases(data::PeriodCode::Require("k1125"));
      folder.Finish();
    });
  }
  void SetUp() override {
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      std::filesystem::copy_file(made / file, dir.Path() / file);
    db.Configure((dir.Path() / dbsetup::kMainDatabaseFile).string(),
                 (dir.Path() / dbsetup::kMessageDatabaseFile).string(), {});
    db.PassTable.Execute({"insert into period (ID, per) values (2, 'k1225')", {}});
    auto cursor = db.PassTable.Open({"select * from period order by id", {}});
    tables.PERIODMemTable.LoadFrom(*cursor);
    cursor.reset();
    tables.PERIODMemTable.Last();
    db.PassTable.Execute({"delete from NEW_TABLE", {}});
  }
  ResultSet Rows() { return db.PassTable.Select({"select ID, dat, tx, znach, oper, dei from NEW_TABLE", {}}); }

  static inline std::filesystem::path made;
  test::TempDir dir;
  data::Connections db;
  data::Tables tables;
  data::StatementRunner runner{db, tables.PERIODMemTable};
};

TEST_F(ChronologyRowTest, WritesAllSixColumnsAsGiven) {
  // A quote in the note travels as a value, not as SQL.
  WriteChronologyRow(runner, {"17", "", "", "Петрова", "Добавлено: звонок о'доплате", 2024y / March / 5d});
  WriteChronologyRow(runner, {"17", "за март", "150.5", "Петрова", "Оплата", 2024y / December / 31d});
  const ResultSet rows = Rows();
  ASSERT_EQ(rows.rows.size(), 2u);
  const std::vector<std::string> first{"17", "05.03.2024", "", "", "Петрова", "Добавлено: звонок о'доплате"};
  const std::vector<std::string> second{"17", "31.12.2024", "за март", "150.5", "Петрова", "Оплата"};
  for (size_t c = 0; c < 6; ++c) {
    EXPECT_FALSE(rows.rows[0][c].IsNull()) << c;  // empty text, not Null
    EXPECT_EQ(rows.rows[0][c].AsText(), first[c]) << c;
    EXPECT_EQ(rows.rows[1][c].AsText(), second[c]) << c;
  }
}

TEST_F(ChronologyRowTest, NothingWhileAnOlderMonthIsSelected) {
  tables.PERIODMemTable.First();
  WriteChronologyRow(runner, {"17", "", "", "Петрова", "Добавлено: ", 2024y / March / 5d});
  EXPECT_TRUE(Rows().rows.empty());
}

TEST_F(ChronologyRowTest, GoesWithTheCallersTransaction) {
  {
    sql::Transaction t(db.DataConnection);
    WriteChronologyRow(runner, {"17", "", "", "Петрова", "Оплата", 2024y / March / 5d});
  }  // rolled back
  EXPECT_TRUE(Rows().rows.empty());
  {
    sql::Transaction t(db.DataConnection);
    WriteChronologyRow(runner, {"17", "", "", "Петрова", "Оплата", 2024y / March / 5d});
    t.Commit();
  }
  EXPECT_EQ(Rows().rows.size(), 1u);
  // A text longer than its column is refused and writes nothing.
  EXPECT_THROW(WriteChronologyRow(runner, {"17", "", "", "Петрова", std::string(1001, 'x'), 2024y / March / 5d}),
               sql::DbError);
  EXPECT_EQ(Rows().rows.size(), 1u);
}

}  // namespace
}  // namespace tv::cards
