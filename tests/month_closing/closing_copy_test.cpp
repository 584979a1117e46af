// The copy a closing takes of local databases: a copy of their pages under the engine's backup lock. A
// lock that a copy cut off left behind is ended by the next start and by the next closing, with the
// writes made under it kept; the copy put back after a closing cut off is the one that closing took,
// never an older copy of the other kind left beside it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "billing_fixture.h"
#include "engine_validation.h"
#include "platform/sql/database_copy.h"
#include "platform/sql/page_copy.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "support/program_on.h"
#include "support/temp_dir.h"
#include "worker/closing/month_closing.h"
#include "worker/month/structure_copies.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;
namespace fs = std::filesystem;

class ClosingCopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    made_ = new BillingFixture("k0427");
    made_->Put({.id = "961", .services = {{"2", "2"}}, .saldo_rows = {{"2", 0, 10}}, .payments = {{30, "о"}}});
    made_->P().db.CloseAll();
  }
  static void TearDownTestSuite() {
    delete made_;
    made_ = nullptr;
  }

  void SetUp() override {
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      fs::copy_file(made_->P().Folder() / file, dir_.Path() / file);
  }

  std::string Main() const { return (dir_.Path() / dbsetup::kMainDatabaseFile).string(); }
  std::string Message() const { return (dir_.Path() / dbsetup::kMessageDatabaseFile).string(); }

  std::unique_ptr<program::Program> Start() { return test::ProgramOn(folder_.Path(), dir_.Path()); }
  static void Pay(program::Program& p, const std::string& who) {
    p.db.PassTable.Execute({"insert into PLAT0427 (ID, SUMMA, PR_SUB, RAB_M) values (?, ?, ?, ?)", {"961", 1.0, "о", who}});
  }
  static long long BackupState(sql::Query& q) {
    return q.Select({"select mon$backup_state from mon$database", {}}).rows.at(0).at(0).Integer();
  }

  static BillingFixture* made_;
  test::TempDir dir_, folder_;
};

BillingFixture* ClosingCopy::made_ = nullptr;

// The lock as a copy killed midway leaves it: taken, a partial copy beside, writes made under it since.
// Whoever finds it ends it, the writes merged back into the file, and the closing then takes its copy.
TEST_F(ClosingCopy, ABackupLockACutCopyLeftIsEndedByTheNextStartOrTheNextClosing) {
  for (const bool at_start : {true, false}) {
    SCOPED_TRACE(at_start ? "the next start" : "the next closing");
    {
      std::unique_ptr<program::Program> p = Start();
      for (sql::Query* q : {&p->db.PassTable, &p->db.smstab}) q->Execute({"ALTER DATABASE BEGIN BACKUP", {}});
      Pay(*p, "под блокировкой");
      p->db.CloseAll();
    }
    std::ofstream(sql::PartialCopyPath(StructureCopyPath(Main()))) << "the first pages of a cut copy";
    ASSERT_TRUE(fs::exists(Main() + ".delta"));
    {
      std::unique_ptr<program::Program> p = Start();
      if (at_start) {
        // Nothing for the operator: the lock is gone and nothing was lost.
        EXPECT_EQ(ClearInterruptedClosing(p->db, folder_.Path()), std::nullopt);
        for (sql::Query* q : {&p->db.PassTable, &p->db.smstab}) EXPECT_EQ(BackupState(*q), 0);
        EXPECT_FALSE(fs::exists(sql::PartialCopyPath(StructureCopyPath(Main()))));
      }
      data::Tables month;
      EXPECT_EQ(CloseMonth(p->db, data::PeriodCode::Require("k0427"), month).opened.Text(), "k0527");
      EXPECT_EQ(test::CountOf(*p, "select count(*) from PLAT0427 where RAB_M = 'под блокировкой'"), 1);
      for (sql::Query* q : {&p->db.PassTable, &p->db.smstab}) EXPECT_EQ(BackupState(*q), 0);
      p->db.CloseAll();
    }
    for (const std::string& database : {Main(), Message()}) {
      EXPECT_FALSE(fs::exists(database + ".delta")) << database;
      EXPECT_FALSE(fs::exists(sql::PartialCopyPath(StructureCopyPath(database)))) << database;
      EXPECT_TRUE(fs::exists(StructureCopyPath(database))) << database;
      ExpectValidationClean(database, sql::kEmbeddedUser, "", folder_.Path());
    }
    if (HasFailure()) return;
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile}) {
      fs::remove(dir_.Path() / file);
      fs::copy_file(made_->P().Folder() / file, dir_.Path() / file);
    }
  }
}

// A closing under way on another workstation holds the closing's lock while its copy holds the backup
// lock: a start meanwhile leaves that lock alone, or the copy would go on with the file changing under
// it; once the closing has let go, a start ends what it left.
TEST_F(ClosingCopy, AStartWhileAnotherWorkstationCopiesLeavesItsBackupLockAlone) {
  std::unique_ptr<program::Program> p = Start();
  sql::Connection closing("OtherClosing");
  closing.ConfigureLike(p->db.DataConnection);
  sql::Query other("OtherClosing", closing);
  {
    sql::Transaction held(closing, sql::Transaction::Wait::No);
    other.Select({"select rdb$set_context('USER_SESSION', 'TV_CLOSING_LOCK', '1') from rdb$database", {}});
    other.Select({"select id from period where id = (select max(id) from period) with lock", {}});
    p->db.PassTable.Execute({"ALTER DATABASE BEGIN BACKUP", {}});
    EXPECT_EQ(ClearInterruptedClosing(p->db, folder_.Path()), std::nullopt);
    EXPECT_EQ(BackupState(p->db.PassTable), 1);
    held.Commit();
  }
  closing.Close();
  EXPECT_EQ(ClearInterruptedClosing(p->db, folder_.Path()), std::nullopt);
  EXPECT_EQ(BackupState(p->db.PassTable), 0);
}

// A backup beside a local database (left by a closing through a server) is either older than the copy
// of pages the last closing took, and goes when that copy is complete, or newer, and is then the one put
// back. Either way the payments put back are those of the last copy.
TEST_F(ClosingCopy, TheCopyPutBackIsTheOneTheLastStructureChangeTook) {
  const std::string backup = (dir_.Path() / dbsetup::kMainDatabaseFile).string() + ".month.fbk";
  for (const bool backup_newer : {false, true}) {
    SCOPED_TRACE(backup_newer ? "a backup taken after the copy of pages" : "an older backup left beside");
    {
      std::unique_ptr<program::Program> p = Start();
      if (!backup_newer) sql::BackupDatabase(Main(), sql::LoginFor(Main()), backup);
      Pay(*p, "до копии");
      TakeStructureCopies(p->db);
      EXPECT_EQ(fs::exists(backup), false);
      Pay(*p, "после копии");
      if (backup_newer) {
        sql::BackupDatabase(Main(), sql::LoginFor(Main()), backup);
        fs::last_write_time(backup, fs::last_write_time(StructureCopyPath(Main())) + std::chrono::seconds(1));
      }
      Pay(*p, "после всех копий");
      p->db.CloseAll();
    }
    EXPECT_EQ(CurrentStructureCopy(Main()).kind, backup_newer ? sql::CopyKind::Backup : sql::CopyKind::Pages);
    PutStructureCopyBack(Main(), folder_.Path());
    {
      std::unique_ptr<program::Program> p = Start();
      EXPECT_EQ(test::CountOf(*p, "select count(*) from PLAT0427 where RAB_M = 'до копии'"), 1);
      EXPECT_EQ(test::CountOf(*p, "select count(*) from PLAT0427 where RAB_M = 'после копии'"), backup_newer ? 1 : 0);
      EXPECT_EQ(test::CountOf(*p, "select count(*) from PLAT0427 where RAB_M = 'после всех копий'"), 0);
      p->db.CloseAll();
    }
    ExpectValidationClean(Main(), sql::kEmbeddedUser, "", folder_.Path());
    fs::remove(backup);
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile}) {
      fs::remove(dir_.Path() / file);
      fs::copy_file(made_->P().Folder() / file, dir_.Path() / file);
    }
  }
}

}  // namespace
}  // namespace tv::worker
