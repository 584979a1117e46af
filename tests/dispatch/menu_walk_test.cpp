// Leaving the menus where the state behind the keys matters: the month the document panels selected, the
// readings grid's own Esc, and a running job. The walks themselves are the scenario
// tests/scenarios/dispatch/submenu_walk.scenario.

#include <string>

#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

using MenuWalk = ScreenFixture;

constexpr const char* kOpenService = "key Down x3\nkey Enter\n";
constexpr const char* kIndividualsMenu = "key Down\nkey Enter\nkey Right\n";
constexpr const char* kLegalMenu = "key Down x2\nkey Enter\nkey Right\n";

TEST_F(MenuWalk, EscFromTheLegalEntitiesMenuKeepsTheMonthItSelected) {
  SelectMonth("k0225");
  EXPECT_EQ(Run(std::string(kLegalMenu) + "key Down x3\nkey Esc\nget focus\n"), "focus=3\n");
  EXPECT_EQ(SelectedMonth(), "k0225");
}

TEST_F(MenuWalk, EscFromTheIndividualsMenuReturnsToTheOpenMonthAndReloadsItsAccounts) {
  SelectMonth("k0225");
  auto february = program.db.PassTable.Open({"SELECT * FROM Kart0225", {}});
  program.tables.KartMemTable.LoadFrom(*february);
  february.reset();
  const int flag_before = program.loader.karti;
  EXPECT_EQ(Run(std::string(kIndividualsMenu) + "key Down x3\nkey Esc\nget focus\nshow Imdokf\nfocused\n"),
            "focus=2\nImdokf.Visible=False\nEdit2\n");
  EXPECT_EQ(SelectedMonth(), "k0325");
  EXPECT_EQ(program.tables.KartMemTable.RecordCount(), 2);
  EXPECT_EQ(program.loader.karti, flag_before);
}

TEST_F(MenuWalk, EscFromTheIndividualsPeriodFieldLeavesTheOpenMonthAlone) {
  program.tables.KartMemTable.Close();
  EXPECT_EQ(Run("key Down\nkey Enter\nkey Esc\nget focus\n"), "focus=2\n");
  EXPECT_EQ(SelectedMonth(), "k0325");
  EXPECT_EQ(program.tables.KartMemTable.RecordCount(), 0);  // nothing was read again
}

TEST_F(MenuWalk, EscOnTheReadingsGridIsNotTheMenus) {
  program.g.focus = "2171";
  program.form.Imdokf.Show();
  // The readings screen's own Esc goes back to its menu item; the panel stays open.
  EXPECT_EQ(Run("key Esc\nget focus\nshow Imdokf\n"), "focus=217\nImdokf.Visible=True\n");
}

TEST_F(MenuWalk, TheMenusAreInertWhileAJobRuns) {
  Run(kOpenService);
  program.g.focus = "f41";
  EXPECT_EQ(Run("key Down\nkey Esc\nkey Enter\nget focus\nshow Imser\n"), "focus=f41\nImser.Visible=True\n");
  EXPECT_FALSE(program.form.Closed());
}

}  // namespace
}  // namespace tv::dispatch::test
