// A month closing on a small file system of its own that fills up: before the closing (refused in
// words, nothing changed), while it takes its copies, while it makes the new month's tables and while it
// copies rows into them. After each, with the space freed, the next start clears what was left, the
// closing runs to the end and the engine's full validation finds nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "billing_fixture.h"
#include "broken_leftovers.h"
#include "engine_validation.h"
#include "platform/os/full_disk.h"
#include "platform/sql/database_copy.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "support/small_file_system.h"
#include "support/program_on.h"
#include "support/temp_dir.h"
#include "worker/closing/closing_room.h"
#include "worker/closing/month_closing.h"
#include "worker/jobs/job_list.h"
#include "worker/month/structure_copies.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

constexpr int kFileSystemMegabytes = 48;

// Enough accounts that copying their rows needs pages beyond whatever room the engine left inside the file.
constexpr int kAccounts = 1500;

class FullDiskClosing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    made_ = new BillingFixture("k0427");
    for (int account = 1; account <= kAccounts; ++account)
      made_->Put({.id = std::to_string(5000 + account),
                  .services = {{"2", "2"}},
                  .saldo_rows = {{"2", 0, 10}},
                  .payments = {{30, "о"}}});
    made_->P().db.CloseAll();
  }
  static void TearDownTestSuite() {
    delete made_;
    made_ = nullptr;
  }

  void SetUp() override {
    if (!disk_.Mounted()) GTEST_SKIP() << "no tmpfs may be mounted here (the test needs to run as root)";
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      std::filesystem::copy_file(made_->P().Folder() / file, disk_.Path() / file);
  }

  // A workstation started on the databases of the small file system.
  std::unique_ptr<program::Program> Start() { return test::ProgramOn(folder_.Path(), disk_.Path()); }

  // The next start after the space came back: what was left goes, April takes a payment and closes, May
  // takes a payment, and both databases pass the engine's validation.
  // What the next start told.
  std::optional<std::string> ExpectUsableAfterFreeing() {
    std::optional<std::string> told;
    {
      std::unique_ptr<program::Program> p = Start();
      told = ClearInterruptedClosing(p->db, folder_.Path());
      if (told) std::cout << "the next start: " << *told << '\n';
      EXPECT_EQ(test::CountOf(*p, "select count(*) from period where per = 'k0527'"), 0);
      EXPECT_EQ(test::CountOf(*p, "select count(*) from KART0427"), kAccounts);
      EXPECT_EQ(test::CountOf(*p, "select count(*) from PLAT0427"), kAccounts);
      p->db.PassTable.Execute(
          {"insert into PLAT0427 (ID, SUMMA, PR_SUB, RAB_M) values (?, ?, ?, ?)", {"5001", 1.0, "о", "Петрова"}});
      data::Tables month;
      EXPECT_EQ(CloseMonth(p->db, data::PeriodCode::Require("k0427"), month).opened.Text(), "k0527");
      EXPECT_EQ(test::CountOf(*p, "select count(*) from KART0527"), kAccounts);
      p->db.PassTable.Execute(
          {"insert into PLAT0527 (ID, SUMMA, PR_SUB, RAB_M) values (?, ?, ?, ?)", {"5001", 1.0, "о", "Петрова"}});
      p->db.CloseAll();
    }
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      ExpectValidationClean((disk_.Path() / file).string(), sql::kEmbeddedUser, "", folder_.Path());
    return told;
  }

  static BillingFixture* made_;
  test::SmallFileSystem disk_{kFileSystemMegabytes};
  test::TempDir folder_;
};

BillingFixture* FullDiskClosing::made_ = nullptr;

TEST_F(FullDiskClosing, WithoutTheRoomItNeedsTheClosingIsRefusedBeforehandAndChangesNothing) {
  disk_.Fill(512 * 1024);
  {
    std::unique_ptr<program::Program> p = Start();
    data::Tables month;
    try {
      CloseMonth(p->db, data::PeriodCode::Require("k0427"), month);
      ADD_FAILURE() << "the closing ran on a full disk";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("недостаточно места на диске в папке " + disk_.Path().string() +
                                                ": для копий баз и таблиц нового месяца нужно около ",
                                            0),
                0u)
          << e.what();
    }
    EXPECT_EQ(test::CountOf(*p, "select count(*) from rdb$relations where rdb$relation_name like '%0527'"), 0);
    EXPECT_EQ(test::CountOf(*p, "select count(*) from period where per = 'k0527'"), 0);
    p->db.CloseAll();
  }
  disk_.Free();
  ExpectUsableAfterFreeing();
}

// The disk fills after the room was measured (another program writing to it): at the step named, the
// file system is filled up but for a few pages, or but for half the room the copy of the main database's
// pages needs. A copy refused leaves no part of itself behind and no backup lock held.
TEST_F(FullDiskClosing, ADiskThatFillsDuringTheClosingLeavesDatabasesTheNextStartCanUse) {
  const std::uintmax_t half_copy = std::filesystem::file_size(disk_.Path() / dbsetup::kMainDatabaseFile) / 2;
  struct Case {
    const char* fill_at;
    std::uintmax_t leave;
    const char* during;
  };
  for (const Case c : {Case{"room", 16 * 1024, "its copies"}, Case{"room", half_copy, "the copy of the pages"},
                       Case{"copy", 16 * 1024, "the new month's tables"},
                       Case{"tables", 16 * 1024, "the copying of rows"}}) {
    SCOPED_TRACE(c.during);
    {
      std::unique_ptr<program::Program> p = Start();
      data::Tables month;
      try {
        CloseMonth(p->db, data::PeriodCode::Require("k0427"), month, [&](std::string_view step) {
          if (step == c.fill_at) disk_.Fill(c.leave);
        });
        ADD_FAILURE() << "the closing ran on a full disk";
      } catch (const std::exception& e) {
        EXPECT_EQ(os::FullDiskFolder(e.what()), disk_.Path().string()) << e.what();
      }
      if (std::string_view(c.fill_at) == "room") {
        for (sql::Query* q : {&p->db.PassTable, &p->db.smstab})
          EXPECT_EQ(q->Select({"select mon$backup_state from mon$database", {}}).rows.at(0).at(0).Integer(), 0);
        for (const auto& file : std::filesystem::directory_iterator(disk_.Path()))
          EXPECT_FALSE(file.path().string().ends_with(".part")) << file.path();
      }
      p->db.CloseAll();
    }
    disk_.Free();
    ExpectUsableAfterFreeing();
    if (HasFailure()) return;
    // The next case starts again from April, with no copy beside.
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile}) {
      for (const std::string& copy : StructureCopyFiles((disk_.Path() / file).string())) std::filesystem::remove(copy);
      std::filesystem::remove(disk_.Path() / file);
      std::filesystem::copy_file(made_->P().Folder() / file, disk_.Path() / file);
    }
  }
}

// A login's repair that finds no room for its rebuild's backup, nor for the copy it puts back instead, says
// the disk is full in that folder and what to do, with none of the engine's words; once room is made the
// next login rebuilds both databases and nothing is lost. The disk has a few pages left (no backup is
// written), or half the database's room (the backup fits, its restore and the copy's do not).
TEST_F(FullDiskClosing, ARepairWithoutRoomSaysTheDiskIsFullAndTheNextLoginRebuildsWithAllData) {
  const std::uintmax_t half_database = std::filesystem::file_size(disk_.Path() / dbsetup::kMainDatabaseFile) / 2;
  for (const std::uintmax_t leave : {std::uintmax_t{16 * 1024}, half_database}) {
    SCOPED_TRACE(leave);
    {
      std::unique_ptr<program::Program> p = Start();
      TakeStructureCopies(p->db);
      p->db.CloseAll();
    }
    disk_.Fill(leave);
    {
      std::unique_ptr<program::Program> p = Start();
      const std::optional<std::string> told =
          RepairStructureDamage(p->db, StructureJob::Closing, folder_.Path(), true);
      ASSERT_TRUE(told.has_value());
      const std::string words = os::FullDiskWords(disk_.Path().string()) + ". Освободите место в этой папке и войдите снова";
      for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
        EXPECT_NE(told->find("База " + std::string(file) + " повреждена прерванным закрытием месяца и не восстановлена: " +
                             words),
                  std::string::npos)
            << *told;
      for (const char* engine : {"IO error", "Invalid argument", "No space", "gbak"})
        EXPECT_EQ(told->find(engine), std::string::npos) << *told;
      // Nothing cut short is left to take the room.
      for (const auto& file : std::filesystem::directory_iterator(disk_.Path()))
        EXPECT_FALSE(file.path().string().ends_with(".restoring")) << file.path();
    }
    disk_.Free();
    {
      std::unique_ptr<program::Program> p = Start();
      const std::optional<std::string> told = RepairStructureDamage(p->db, std::nullopt, folder_.Path(), true);
      ASSERT_TRUE(told.has_value());
      EXPECT_EQ(*told, "База DATA.FDB была повреждена прерванным изменением её структуры: программа пересобрала её, "
                       "все данные сохранены. База MES.FDB была повреждена прерванным изменением её структуры: "
                       "программа пересобрала её, все данные сохранены");
    }
    ExpectUsableAfterFreeing();
    if (HasFailure()) return;
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile}) {
      for (const std::string& copy : StructureCopyFiles((disk_.Path() / file).string())) std::filesystem::remove(copy);
      std::filesystem::remove(disk_.Path() / file);
      std::filesystem::copy_file(made_->P().Folder() / file, disk_.Path() / file);
    }
  }
}

// A full disk broke the pages of the new month's table after its rows were copied: the engine can neither
// read nor drop it. The next start finds the leftovers, puts back the copy taken before the closing (or
// rebuilds the database) and says what it did; the month then closes and nothing is lost.
TEST_F(FullDiskClosing, LeftoversTheEngineCannotDropAreRepairedAtTheNextStart) {
  LeaveLeftoversTheEngineCannotDrop(*Start(), data::PeriodCode::Require("k0427"), StructureJob::Closing, true);
  {
    // The engine indeed cannot drop what is left.
    std::unique_ptr<program::Program> p = Start();
    EXPECT_THROW(p->db.PassTable.Execute({"DROP TABLE KART0527", {}}), std::exception);
    p->db.CloseAll();
  }
  const std::optional<std::string> told = ExpectUsableAfterFreeing();
  ASSERT_TRUE(told.has_value());
  EXPECT_EQ(told->rfind("Закрытие месяца Апрель 2027 было прервано, и оставленные таблицы не убираются. База ", 0), 0u)
      << *told;
  EXPECT_TRUE(told->find("вернула её копию") != std::string::npos || told->find("пересобрала") != std::string::npos)
      << *told;
  // The engine's words ("database file appears corrupt … wrong page type") went to the log only.
  for (const char* engine : {"corrupt", "page"}) EXPECT_EQ(told->find(engine), std::string::npos) << *told;
}

// The re-indexing writes every account's rows again in one transaction: without the room for them it is
// refused beforehand in words and writes nothing; with the space freed it runs, and fits in what it asked.
TEST_F(FullDiskClosing, WithoutTheRoomItNeedsTheReindexingIsRefusedBeforehandAndChangesNothing) {
  const auto charges = [this](program::Program& p) { return test::CountOf(p, "select count(*) from NACH0427"); };
  const std::filesystem::path main = disk_.Path() / dbsetup::kMainDatabaseFile;
  disk_.Fill(512 * 1024);
  {
    std::unique_ptr<program::Program> p = Start();
    const long long before = charges(*p);
    jobs::Reindexing(*p);
    EXPECT_EQ(p->g.mes.Get().rfind("1Индексация не выполнена, базы остались прежними: недостаточно места на диске в "
                                   "папке " + disk_.Path().string() + ": для пересчитанных строк месяца нужно около ",
                                   0),
              0u)
        << p->g.mes.Get();
    EXPECT_EQ(charges(*p), before);
    p->db.CloseAll();
  }
  disk_.Free();
  {
    std::unique_ptr<program::Program> p = Start();
    const std::uintmax_t size_before = std::filesystem::file_size(main);
    const std::optional<std::string> refused = ReindexRoomShortfall(p->db);
    const std::uintmax_t asked = MonthShare(p->db);
    jobs::Reindexing(*p);
    EXPECT_EQ(p->g.mes.Get().rfind("1Индексация выполнена: месяц ", 0), 0u) << p->g.mes.Get();
    EXPECT_EQ(charges(*p), kAccounts);
    p->db.CloseAll();
    const std::uintmax_t grown = std::filesystem::file_size(main) - size_before;
    std::cout << "the re-indexing took " << grown << " bytes of the " << asked << " it asked for\n";
    EXPECT_LE(grown, asked);
    EXPECT_FALSE(refused.has_value()) << *refused;
  }
  ExpectValidationClean(main.string(), sql::kEmbeddedUser, "", folder_.Path());
}

}  // namespace
}  // namespace tv::worker
