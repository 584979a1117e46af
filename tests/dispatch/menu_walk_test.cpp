// Walking the service, settings and document menus: one step per key, no wrap-around, the highlight that
// follows the item, the Left and Right moves of the message line, and Esc out of each menu.

#include <string>

#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

using MenuWalk = ScreenFixture;

constexpr const char* kOpenService = "key Down x3\nkey Enter\n";
constexpr const char* kOpenSettings = "key Down x4\nkey Enter\n";
constexpr const char* kIndividualsMenu = "key Down\nkey Enter\nkey Right\n";
constexpr const char* kLegalMenu = "key Down x2\nkey Enter\nkey Right\n";

TEST_F(MenuWalk, ServiceMenuSkipsFromFortySevenToFortyNineAndStopsAtBothEnds) {
  EXPECT_EQ(Run(std::string(kOpenService) + "key Up\nget focus\nkey Down x6\nget focus\nkey Down\nget focus\n"
                                            "key Down\nget focus\nkey Up\nget focus\n"),
            "focus=41\nfocus=47\nfocus=49\nfocus=49\nfocus=47\n");
  EXPECT_EQ(Run("show Image242\nshow Image407\nshow Image230\n"),
            "Image242.Visible=True\nImage407.Visible=False\nImage230.Visible=False\n");
}

TEST_F(MenuWalk, SettingsMenuWalksFromFiftyOneToFiftyEight) {
  EXPECT_EQ(Run(std::string(kOpenSettings) + "key Up\nget focus\nkey Down x7\nget focus\nkey Down\nget focus\n"
                                             "show Image190\nshow Image176\nkey Up x7\nget focus\n"),
            "focus=51\nfocus=58\nfocus=58\nImage190.Visible=True\nImage176.Visible=False\nfocus=51\n");
  EXPECT_EQ(Run("key Esc\nget focus\nshow ImNast\nfocused\n"), "focus=5\nImNast.Visible=False\nEdit2\n");
}

TEST_F(MenuWalk, TheDocumentPanelsFieldsLeaveForTheMenuWithRight) {
  EXPECT_EQ(Run("key Down\nkey Enter\nkey Right\nget focus\nfocused\nshow Image193\n"),
            "focus=211\nEdit2\nImage193.Visible=True\n");
  EXPECT_EQ(Run("key Esc\nkey Down\nkey Enter\nkey Right\nget focus\nfocused\nshow Image153\n"),
            "focus=311\nEdit2\nImage153.Visible=True\n");
}

TEST_F(MenuWalk, LegalEntitiesMenuWalksItsEightItemsAndEscKeepsTheMonth) {
  SelectMonth("k0225");
  EXPECT_EQ(Run(std::string(kLegalMenu) + "key Up\nget focus\nkey Down x7\nget focus\nkey Down\nget focus\n"
                                          "show Image167\n"),
            "focus=311\nfocus=318\nfocus=318\nImage167.Visible=True\n");
  EXPECT_EQ(Run("key Esc\nget focus\nshow Imdok\nfocused\n"), "focus=3\nImdok.Visible=False\nEdit2\n");
  EXPECT_EQ(SelectedMonth(), "k0225");
}

TEST_F(MenuWalk, IndividualsMenuRunsFromTheLeftColumnIntoTheRightOne) {
  EXPECT_EQ(Run(std::string(kIndividualsMenu) + "key Down x7\nget focus\nkey Down\nget focus\nshow Image207\n"
                                                "show Image283\nkey Up\nget focus\nkey Down x8\nget focus\n"
                                                "key Down\nget focus\n"),
            "focus=218\nfocus=2101\nImage207.Visible=False\nImage283.Visible=True\nfocus=218\nfocus=2108\n"
            "focus=2108\n");
}

TEST_F(MenuWalk, RightAndLeftMoveBetweenTheColumnsOnlyWhileTheLineIsEmpty) {
  EXPECT_EQ(Run(std::string(kIndividualsMenu) + "key Down x2\nkey Right\nget focus\nshow Image197\nshow Image291\n"
                                                "key Right\nget focus\nkey Left\nget focus\n"),
            "focus=2103\nImage197.Visible=False\nImage291.Visible=True\nfocus=2103\nfocus=213\n");
  // With text in the line the arrows stay in the text; Left on the left column still leaves the menu.
  EXPECT_EQ(Run("type ab\nkey Right\nget focus\nkey Left\nget focus\nshow Edit2 CaretPosition\n"),
            "focus=213\nfocus=21\nEdit2.CaretPosition=2\n");
}

TEST_F(MenuWalk, LeftOnTheLeftColumnReturnsToThePeriodField) {
  program.form.Image197.Show();
  EXPECT_EQ(Run(std::string(kIndividualsMenu) + "key Down x2\nkey Left\nget focus\nfocused\nshow Edit71 SelText\n"
                                                "show Image197\n"),
            "focus=21\nEdit71\nEdit71.SelText=03.2025\nImage197.Visible=False\n");
}

TEST_F(MenuWalk, ExchangeMenuOpensFromFiftyThreeAndEscReturnsThere) {
  EXPECT_EQ(Run(std::string(kOpenSettings) + "key Down x2\nkey Enter\nget focus\nshow Image211\nshow Image213\n"
                                             "key Up\nget focus\nkey Down x8\nget focus\nkey Down\nget focus\n"
                                             "show Image402\n"),
            "focus=531\nImage211.Visible=True\nImage213.Visible=True\nfocus=531\nfocus=539\nfocus=539\n"
            "Image402.Visible=True\n");
  EXPECT_EQ(Run("key Esc\nget focus\nshow Image211\nshow ImNast\n"),
            "focus=53\nImage211.Visible=False\nImNast.Visible=True\n");
  // Opening it again starts on the first item.
  EXPECT_EQ(Run("key Enter\nshow Image213\nshow Image402\n"), "Image213.Visible=True\nImage402.Visible=False\n");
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
  EXPECT_EQ(Run("key Esc\nget focus\nshow Imdokf\n"), "focus=2171\nImdokf.Visible=True\n");
}

TEST_F(MenuWalk, TheMenusAreInertWhileAJobRuns) {
  Run(kOpenService);
  program.g.focus = "f41";
  EXPECT_EQ(Run("key Down\nkey Esc\nkey Enter\nget focus\nshow Imser\n"), "focus=f41\nImser.Visible=True\n");
  EXPECT_FALSE(program.form.Closed());
}

}  // namespace
}  // namespace tv::dispatch::test
