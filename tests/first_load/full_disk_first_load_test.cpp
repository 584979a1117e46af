// The first load on a small file system of its own: without the room its rows (and, for the accounts
// that make the month, the copies and the month's tables) need, it is refused beforehand in words and
// nothing is made; with the room it runs, and what it writes fits in what it asked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input_sheets.h"
#include "platform/os/workstation_format.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "support/prepared_folder.h"
#include "support/small_file_system.h"
#include "support/program_on.h"
#include "support/temp_dir.h"
#include "worker/exchange/first_load.h"
#include "worker/jobs/job_list.h"
#include "worker/month/import_values.h"
#include "worker/month/structure_copies.h"

namespace tv::worker {
namespace {

constexpr int kAccounts = 3000;

std::uintmax_t FolderBytes(const std::filesystem::path& dir) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().filename() != "ballast") bytes += entry.file_size();
  return bytes;
}

class FullDiskFirstLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.Mounted()) GTEST_SKIP() << "no tmpfs may be mounted here (the test needs to run as root)";
    made_ = test::PreparedFolder("first load: an installation of one month", [](const auto& dir) {
      dbsetup::NewProgramFolder folder(dir);
      folder.CreateDatabases(data::PeriodCode::Require("k1124"));
      folder.Finish();
    });
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      std::filesystem::copy_file(made_ / file, disk_.Path() / file);
    std::vector<test::InputRow> rows;
    for (int account = 1; account <= kAccounts; ++account)
      rows.push_back(test::AccountRow(std::to_string(10000 + account), "Иванов Иван Иванович " + std::to_string(account),
                                      "Сосновка", "Лесная", std::to_string(account % 200), std::to_string(account % 90),
                                      "2"));
    test::WriteInputSheet(folder_.Path() / "ls.xlsx", test::AccountHeaders(), rows);
  }

  // A workstation started on the databases of the small file system.
  std::unique_ptr<program::Program> Start() { return test::ProgramOn(folder_.Path(), disk_.Path()); }

  test::SmallFileSystem disk_{48};
  test::TempDir folder_;
  std::filesystem::path made_;  // the databases of an installation of one month
};

TEST_F(FullDiskFirstLoad, WithoutTheRoomItNeedsTheLoadIsRefusedBeforehandAndMakesNothing) {
  disk_.Fill(1024 * 1024);
  {
    std::unique_ptr<program::Program> p = Start();
    InputWorkbook book(folder_.Path() / "ls.xlsx");
    ASSERT_EQ(FirstLoadRowCount(book), kAccounts);
    ASSERT_TRUE(FirstLoadMakesMonth(p->db, os::Today()));
    const std::optional<std::string> refused = FirstLoadRoomShortfall(p->db, true, kAccounts);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->rfind("недостаточно места на диске в папке " + disk_.Path().string() +
                                 ": для копий баз, таблиц нового месяца и строк файла нужно около ",
                             0),
              0u)
        << *refused;
    EXPECT_TRUE(refused->ends_with(" МБ. Освободите место и повторите загрузку")) << *refused;
    // The rows alone, into a month that is there, are asked for in their own words.
    const std::optional<std::string> rows_refused = FirstLoadRoomShortfall(p->db, false, kAccounts);
    ASSERT_TRUE(rows_refused.has_value());
    EXPECT_NE(rows_refused->find(": для строк файла нужно около "), std::string::npos) << *rows_refused;
    EXPECT_EQ(test::CountOf(*p, "select count(*) from period"), 1);
    p->db.CloseAll();
  }
  EXPECT_FALSE(std::filesystem::exists(StructureCopyPath((disk_.Path() / dbsetup::kMainDatabaseFile).string())));

  disk_.Free();
  std::unique_ptr<program::Program> p = Start();
  const std::uintmax_t before = FolderBytes(disk_.Path());
  EXPECT_EQ(FirstLoadRoomShortfall(p->db, true, kAccounts), std::nullopt);
  const std::uintmax_t needed = FirstLoadRoomNeeded(p->db, true, kAccounts);
  const FirstLoadMonth month = PrepareFirstLoadMonth(p->db, os::Today());
  ASSERT_TRUE(month.created);
  InputWorkbook book(folder_.Path() / "ls.xlsx");
  EXPECT_EQ(LoadFirstAccounts(p->db, month.open, book).loaded, kAccounts);
  EXPECT_EQ(test::CountOf(*p, "select count(*) from " + month.open.Table("kart")), kAccounts);
  p->db.CloseAll();
  const std::uintmax_t grown = FolderBytes(disk_.Path()) - before;
  std::cout << "the first load of " << kAccounts << " accounts took " << grown << " bytes of the "
            << needed << " it asked for\n";
  EXPECT_LE(grown, needed);
}

// The disk filling while the rows are written (after the check, as another program's file may fill it):
// the load keeps none of its rows, and says so with the folder, as the closing does.
TEST_F(FullDiskFirstLoad, ADiskThatFillsDuringTheLoadKeepsNoneOfItsRowsAndIsNamed) {
  std::unique_ptr<program::Program> p = Start();
  const FirstLoadMonth month = PrepareFirstLoadMonth(p->db, os::Today());
  ASSERT_TRUE(month.created);
  disk_.Fill(0);
  InputWorkbook book(folder_.Path() / "ls.xlsx");
  std::string said;
  try {
    LoadFirstAccounts(p->db, month.open, book);
    ADD_FAILURE() << "the load went through on a full disk";
  } catch (const std::exception& e) {
    said = ImportFailureText(e, p->db);
  }
  EXPECT_EQ(said.rfind("недостаточно места на диске в папке " + disk_.Path().string() + ". Ничего не записано", 0), 0u)
      << said;
  disk_.Free();
  EXPECT_EQ(test::CountOf(*p, "select count(*) from " + month.open.Table("kart")), 0);
  p->db.CloseAll();
}

// The copy with the reasons, beside a workbook on a disk that is full: the load itself is told, and so is
// the copy that could not be written, with its folder.
TEST_F(FullDiskFirstLoad, TheCopyWithTheReasonsThatCouldNotBeWrittenIsTold) {
  test::TempDir databases;
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    std::filesystem::copy_file(made_ / file, databases.Path() / file);
  const std::filesystem::path workbook = disk_.Path() / "ls.xlsx";
  test::WriteInputSheet(workbook, test::AccountHeaders(),
                        {test::AccountRow("1001", "Иванов", "Сосновка", "Лесная", "1", "", "1"),
                         test::AccountRow("1002", "", "Сосновка", "Лесная", "2", "", "1")});
  disk_.Fill(0);
  std::unique_ptr<program::Program> p = test::ProgramOn(folder_.Path(), databases.Path());
  jobs::LoadFirstWorkbook(*p, workbook);
  const std::string said = p->g.mes;
  EXPECT_TRUE(said.starts_with("1Загружено 1, пропущено 1. Создан месяц ")) << said;
  EXPECT_TRUE(said.ends_with("; копия с причинами ls (ошибки).xlsx не записана: недостаточно места на диске в папке " +
                             disk_.Path().string()))
      << said;
  EXPECT_FALSE(std::filesystem::exists(disk_.Path() / "ls (ошибки).xlsx"));
  p->db.CloseAll();
}

}  // namespace
}  // namespace tv::worker
