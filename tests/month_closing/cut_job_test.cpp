// A start that finds what a job cut off left, where the engine cannot drop it, names that job in what it
// tells, also when an earlier start that was cut off within its repair had already dropped the closing's
// guard: then the accounts' table of the month left behind tells the job. The rebuild of each database is
// kept from working here (a folder where its backup goes), so the start puts back the copies the job took,
// and says whose copies they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "billing_fixture.h"
#include "broken_leftovers.h"
#include "platform/sql/database_companions.h"
#include "setup/program_folder.h"
#include "support/program_on.h"
#include "support/temp_dir.h"
#include "worker/closing/month_closing.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

TEST(CutJob, TheStartNamesTheJobThatWasCutAndPutsBackItsCopies) {
  const data::PeriodCode april = data::PeriodCode::Require("k0432");
  BillingFixture made("k0432");
  made.Put({.id = "321", .services = {{"2", "2"}}, .saldo_rows = {{"2", 0, 10}}, .payments = {{30, "о"}}});
  made.P().db.CloseAll();

  const auto put_back = [](const std::string& job, const std::string& before, const std::string& during) {
    std::string told;
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      told += ". База " + std::string(file) + " была повреждена " + job + ": программа вернула её копию, снятую перед " +
              before + "; записи, сделанные во время " + during + ", потеряны";
    return told;
  };
  const std::string closing = "Закрытие месяца Апрель 2032 было прервано, и оставленные таблицы не убираются" +
                              put_back("прерванным закрытием месяца", "закрытием", "закрытия");
  const struct {
    const char* left;
    StructureJob job;
    bool guard;
    std::string told;
  } cases[] = {
      {"a closing", StructureJob::Closing, true, closing},
      {"a closing whose guard a start cut off had dropped", StructureJob::Closing, false, closing},
      {"a first load", StructureJob::FirstLoad, false,
       "Загрузка шаблонов в новый месяц Май 2032 была прервана, и оставленные таблицы не убираются" +
           put_back("прерванной загрузкой шаблонов", "загрузкой", "загрузки")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    test::TempDir databases, workstation;
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile}) {
      std::filesystem::copy_file(made.P().Folder() / file, databases.Path() / file);
      std::filesystem::create_directory(databases.Path() / (std::string(file) + sql::kRebuildSuffix));
    }
    LeaveLeftoversTheEngineCannotDrop(*test::ProgramOn(workstation.Path(), databases.Path()), april, c.job, c.guard);

    const std::unique_ptr<program::Program> p = test::ProgramOn(workstation.Path(), databases.Path());
    EXPECT_EQ(ClearInterruptedClosing(p->db, workstation.Path()), std::optional<std::string>(c.told));
    // The copies are back: nothing is left to tell, the month takes a payment and closes.
    EXPECT_EQ(ClearInterruptedClosing(p->db, workstation.Path()), std::nullopt);
    EXPECT_EQ(test::CountOf(*p, "select count(*) from rdb$relations where rdb$relation_name like '%0532'"), 0);
    p->db.PassTable.Execute(
        {"insert into PLAT0432 (ID, SUMMA, PR_SUB, RAB_M) values (?, ?, ?, ?)", {"321", 1.0, "о", "Петрова"}});
    data::Tables month;
    EXPECT_EQ(CloseMonth(p->db, april, month).opened.Text(), "k0532");
    p->db.CloseAll();
  }
}

}  // namespace
}  // namespace tv::worker
