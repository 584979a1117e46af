// The main menu after the login where the state behind the keys matters: the moves leave the key to later
// blocks, Esc closes the program from every item, and the panels open with the selected month. The walk
// and the message-line rule are the scenarios tests/scenarios/dispatch/main_menu_walk.scenario and
// menu_opening.scenario.

#include <string>

#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

using MainMenu = ScreenFixture;

TEST_F(MainMenu, TheMovesLeaveTheKeyToTheBlocksAfterThem) {
  Run("key Down\nkey Up\n");
  EXPECT_EQ(seen_by_last_block, (std::vector<int>{40, 38}));
}

// A fresh program per item: a form closes once.
class MainMenuEsc : public ScreenFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MainMenuEsc, ClosesTheProgram) {
  program.g.focus = GetParam();
  EXPECT_EQ(Run("key Esc\n"), "");
  EXPECT_TRUE(program.form.Closed());
}

INSTANTIATE_TEST_SUITE_P(EveryItem, MainMenuEsc, ::testing::Values("1", "2", "3", "4", "5"));

TEST_F(MainMenu, EnterOnTheIndividualsOpensTheirPanelWithTheSelectedMonth) {
  program.form.Edit68.SetText("Участок 3");
  program.form.Image201.Show();
  SelectMonth("k0225");
  EXPECT_EQ(Run("key Down\nkey Enter\nget focus\nshow Imdokf\nshow Edit71\nshow Edit71 SelText\nfocused\n"
                "show Edit68\nshow Image201\n"),
            "focus=21\nImdokf.Visible=True\nEdit71.Text=02.2025\nEdit71.SelText=02.2025\nEdit71\nEdit68.Text=\n"
            "Image201.Visible=False\n");
  // Beside its main-menu tile.
  EXPECT_EQ(Run("show Imdokf X\nshow Imdokf Y\nshow butdoc Y\n"), "Imdokf.X=280\nImdokf.Y=164\nbutdoc.Y=204\n");
}

TEST_F(MainMenu, EnterOnTheLegalEntitiesOpensTheirPanelWithTheSelectedMonth) {
  program.form.Edit63.SetText("Ленина");
  EXPECT_EQ(Run("key Down x2\nkey Enter\nget focus\nshow Imdok\nshow Edit64\nfocused\nshow Edit63\n"),
            "focus=31\nImdok.Visible=True\nEdit64.Text=03.2025\nEdit64\nEdit63.Text=\n");
}

TEST_F(MainMenu, EnterOnTheSettingsOpensItsMenuWithWhatIsMissing) {
  EXPECT_EQ(Run("key Down x4\nkey Enter\nget focus\nshow ImNast\nshow Image176\nshow Memo6\n"),
            "focus=51\nImNast.Visible=True\nImage176.Visible=True\n"
            "Memo6.Text=Необходимо заполнить:\\n   Реквизиты\\n   Тарифы\\n   Удобства\\n   Населенный пункт\\n"
            "   Бюджет\\n   Участки\\n   Улицы\n");
}

}  // namespace
}  // namespace tv::dispatch::test
