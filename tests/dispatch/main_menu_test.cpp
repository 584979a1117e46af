// The main menu after the login: one step per Down and Up, no wrap-around, Esc closes the program only on a
// main-menu item, Enter opens the menus only while the message line is empty.

#include <string>

#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

using MainMenu = ScreenFixture;

TEST_F(MainMenu, DownMovesOneItemPerPressAndStopsAtTheLast) {
  EXPECT_EQ(Run("key Down\nget focus\nkey Down\nget focus\nkey Down\nget focus\nkey Down\nget focus\n"),
            "focus=2\nfocus=3\nfocus=4\nfocus=5\n");
  EXPECT_EQ(Run("key Down\nget focus\n"), "focus=5\n");
  EXPECT_EQ(Run("show Image4\nshow Image6\nshow Image146\nshow Image7\nshow Image8\n"),
            "Image4.Visible=False\nImage6.Visible=False\nImage146.Visible=False\nImage7.Visible=False\n"
            "Image8.Visible=True\n");
}

TEST_F(MainMenu, UpMovesOneItemPerPressAndStopsAtTheFirst) {
  EXPECT_EQ(Run("key Up\nget focus\nshow Image4\n"), "focus=1\nImage4.Visible=True\n");
  EXPECT_EQ(Run("key Down x4\nkey Up\nget focus\nkey Up\nget focus\nkey Up x2\nget focus\nkey Up\nget focus\n"),
            "focus=4\nfocus=3\nfocus=1\nfocus=1\n");
  EXPECT_EQ(Run("show Image4\nshow Image6\n"), "Image4.Visible=True\nImage6.Visible=False\n");
}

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

TEST_F(MainMenu, EscInsideAMenuGoesBackWithoutClosing) {
  EXPECT_EQ(Run("key Down x3\nkey Enter\nget focus\nkey Esc\nget focus\nshow Imser\nfocused\n"),
            "focus=41\nfocus=4\nImser.Visible=False\nEdit2\n");
  EXPECT_FALSE(program.form.Closed());
  EXPECT_EQ(Run("key Esc\n"), "");
  EXPECT_TRUE(program.form.Closed());
}

TEST_F(MainMenu, EnterOpensNoMenuWhileTheMessageLineHoldsText) {
  for (const char* walk : {"key Down\n", "key Down x2\n", "key Down x3\n", "key Down x4\n"}) {
    BackToMainMenu();
    const std::string item = Run(std::string(walk) + "get focus\n");
    EXPECT_EQ(Run("type привет\nkey Enter\nget focus\n"), item) << item;
  }
  EXPECT_EQ(Run("show Imdokf\nshow Imdok\nshow Imser\nshow ImNast\n"),
            "Imdokf.Visible=False\nImdok.Visible=False\nImser.Visible=False\nImNast.Visible=False\n");
}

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

TEST_F(MainMenu, EnterOnTheServiceOpensItsMenuOnTheFirstItem) {
  program.form.Image238.Show();
  EXPECT_EQ(Run("key Down x3\nkey Enter\nget focus\nshow Imser\nshow Image230\nshow Image238\nfocused\n"),
            "focus=41\nImser.Visible=True\nImage230.Visible=True\nImage238.Visible=False\nEdit2\n");
}

TEST_F(MainMenu, EnterOnTheSettingsOpensItsMenuWithWhatIsMissing) {
  EXPECT_EQ(Run("key Down x4\nkey Enter\nget focus\nshow ImNast\nshow Image176\nshow Memo6\n"),
            "focus=51\nImNast.Visible=True\nImage176.Visible=True\n"
            "Memo6.Text=Необходимо заполнить:\\n   Реквизиты\\n   Тарифы\\n   Удобства\\n   Населенный пункт\\n"
            "   Бюджет\\n   Участки\\n   Улицы\n");
}

}  // namespace
}  // namespace tv::dispatch::test
