// New ids of the books and the users: the smallest free one, chosen again in the database when the row is
// inserted, and the next one when another workstation took it at the same moment.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "settings/free_id.h"
#include "setup/program_folder.h"
#include "support/prepared_folder.h"
#include "support/temp_dir.h"

namespace tv::settings {
namespace {

TEST(SmallestFreeId, UsesTheGapsFirst) {
  struct Case {
    std::vector<std::string> ids;
    int free;
  };
  // Ids are texts in any order, and the answer is the smallest positive number missing among them.
  // {2, 3} gives 1, {3, 1, 2} gives 4, and no ids give 1.
  const Case cases[] = {{{}, 1}, {{"1", "2", "4"}, 3}, {{"2", "3"}, 1}, {{"1", "2", "3", "5"}, 4}, {{"3", "1", "2"}, 4}};
  for (const Case& c : cases) EXPECT_EQ(SmallestFreeId(c.ids), c.free);
}

class InsertWithFreeIdTest : public ::testing::Test {
 protected:
  InsertWithFreeIdTest() {
    // The lambda makes the databases in the folder PreparedFolder returns. They are then copied
    // into this test's own folder, so the test writes only to its copies.
    const std::filesystem::path made = tv::test::PreparedFolder("free ids: March 2025", [](const auto& to) {
      dbsetup::NewProgramFolder folder(to);
      folder.CreateDatabases(data::PeriodCode::Require("k0325"));
      folder.Finish();
    });
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      std::filesystem::copy_file(made / file, dir.Path() / file);
    const std::string main = (dir.Path() / dbsetup::kMainDatabaseFile).string();
    db.Configure(main, (dir.Path() / dbsetup::kMessageDatabaseFile).string(), {});
    // A second connection to the same main database stands for another workstation.
    other.Configure(main, {});
    // Raion holds ids 1 and 2, so the first free id is 3.
    db.PassTable.Execute({"insert into Raion (ID, name) values (1, 'a')", {}});
    db.PassTable.Execute({"insert into Raion (ID, name) values (2, 'b')", {}});
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const auto& r : db.PassTable.Select({"select ID, name from Raion order by ID", {}}).rows)
      out.push_back(r[0].AsText() + "|" + r[1].AsText());
    return out;
  }

  tv::test::TempDir dir;
  data::Connections db;
  sql::Connection other{"other workstation"};
};

TEST_F(InsertWithFreeIdTest, AnIdTakenMeanwhileByAnotherWorkstationIsTriedAgainWithTheNext) {
  sql::Query elsewhere("PassTable", other);
  int attempts = 0;
  // The callback gets the query and the id to try. InsertWithFreeId returns the id of the insert
  // that succeeded.
  const int id = InsertWithFreeId(db, "Raion", [&](sql::Query& q, int free_id) {
    // The other workstation commits the same id after this one read the ids, before it inserts.
    if (attempts++ == 0) elsewhere.Execute({"insert into Raion (ID, name) values (?, 'там')", {Value(free_id)}});
    // On the first attempt this insert of 3 fails because the other workstation holds it. The
    // second attempt gets 4.
    q.Execute({"insert into Raion (ID, name) values (?, 'здесь')", {Value(free_id)}});
  });
  EXPECT_EQ(id, 4);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|a", "2|b", "3|там", "4|здесь"}));
}

TEST_F(InsertWithFreeIdTest, AnyOtherErrorWritesNothing) {
  EXPECT_THROW(InsertWithFreeId(db, "Raion",
                                [](sql::Query& q, int free_id) {
                                  q.Execute({"insert into Raion (ID, name) values (?, 'c')", {Value(free_id)}});
                                  // The first insert succeeds and the second fails on a missing
                                  // column. That error is thrown on, not retried, and row 3 is not
                                  // kept either.
                                  q.Execute({"insert into Raion (ID, nosuch) values (?, 'd')", {Value(free_id + 1)}});
                                }),
               sql::DbError);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|a", "2|b"}));
}

}  // namespace
}  // namespace tv::settings
