// Two workstations on one database: two program folders whose conn.txt name the same databases, two
// programs in this process (the embedded engine lets one process attach a file many times). Each shows
// the other's lines within its feed's poll and speaks them; its own lines it shows without speaking.

#include <filesystem>
#include <string>

#include "data/db_settings.h"
#include "login_fixture.h"
#include "setup/program_folder.h"

namespace tv::login::test {
namespace {

using Lines = std::vector<std::string>;

class TwoWorkstations : public LoginTest {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(dir.Path() / data::kIniFileName, second_dir.Path() / data::kIniFileName);
    dbsetup::NewConnFile(dir.Path() / dbsetup::kMainDatabaseFile).Save(second_dir.Path() / data::ConnFile::kFileName);
    cashier = &Start();
    cashier->LogIn(kCashierPassword);
    engineer = std::make_unique<Workstation>(second_dir.Path());
    engineer->LogIn(kEngineerPassword);
  }
  void TearDown() override { engineer.reset(); }

  // Waits until the workstation's memo ends with the lines.
  static bool Shows(Workstation& w, const Lines& tail) {
    return w.WaitFor([&] {
      const auto& lines = w.program.form.Memo1.Lines();
      return lines.size() >= tail.size() && Lines(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()) == tail;
    });
  }

  tv::test::TempDir second_dir;
  Workstation* cashier = nullptr;
  std::unique_ptr<Workstation> engineer;
};

TEST_F(TwoWorkstations, EachShowsAndSpeaksTheOthersLines) {
  // The engineer came second: its memo shows the cashier's greeting from the board, then its own.
  const auto& engineer_memo = engineer->program.form.Memo1.Lines();
  ASSERT_EQ(engineer_memo.size(), 4u);
  EXPECT_EQ(engineer_memo[0], "Иванова");
  EXPECT_EQ(engineer_memo[2], "Петров");
  EXPECT_EQ(engineer->program.g.polzovatel.Get(), "Петров");
  // The cashier's feed brings the engineer's greeting, spoken there.
  ASSERT_TRUE(Shows(*cashier, {"Петров", engineer_memo[3]}));
  EXPECT_EQ(cashier->Spoken(), Lines{"Всем привет"});

  cashier->Run("type Привет из кассы\nkey Enter\n");
  ASSERT_TRUE(Shows(*engineer, {"Иванова", "Привет из кассы"}));
  ASSERT_TRUE(Shows(*cashier, {"Иванова", "Привет из кассы"}));
  EXPECT_EQ(engineer->Spoken(), Lines{"Привет из кассы"});
  EXPECT_TRUE(cashier->Spoken().empty());

  engineer->Run("type Принято\nkey Enter\n");
  ASSERT_TRUE(Shows(*cashier, {"Петров", "Принято"}));
  ASSERT_TRUE(Shows(*engineer, {"Петров", "Принято"}));
  EXPECT_EQ(cashier->Spoken(), Lines{"Принято"});
  EXPECT_EQ(Rows(Messages(), "select id, polz, text from stopi0325 order by id"),
            (Lines{"2|Иванова|Всем привет", "3|Петров|Всем привет", "4|Иванова|Привет из кассы", "5|Петров|Принято"}));
}

TEST_F(TwoWorkstations, LinesPostedAtTheSameMomentKeepTheirOwnIds) {
  ASSERT_TRUE(Shows(*cashier, {"Петров", engineer->program.form.Memo1.Lines().back()}));
  // Both feeds wait for id 4; both lines are posted before either feed reads.
  cashier->Run("type первая\nkey Enter\n");
  engineer->Run("type вторая\nkey Enter\n");
  EXPECT_EQ(Rows(Messages(), "select id, text from stopi0325 where id > 3 order by id"), (Lines{"4|первая", "5|вторая"}));
  for (Workstation* w : {cashier, engineer.get()})
    ASSERT_TRUE(Shows(*w, {"Иванова", "первая", "Петров", "вторая"}));
}

}  // namespace
}  // namespace tv::login::test
