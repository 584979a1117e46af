// The blocks the menus install, in the order FormKeyDown runs them, and the key spent at its end.

#include <algorithm>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

using KeyOrder = ScreenFixture;

// Returns the index of the name in the list. A missing name fails the test but still returns
// names.size(), so every later comparison that uses it fails as well instead of reading past the
// end.
size_t Position(const std::vector<std::string>& names, const std::string& name) {
  auto it = std::find(names.begin(), names.end(), name);
  EXPECT_NE(it, names.end()) << name;
  return static_cast<size_t>(it - names.begin());
}

// The menu's move blocks leave the key to the blocks after them, and each later block sees the
// focus the one before it left. If "Down 1 to 2" ran before "Down 2 to 3", one press would carry
// the focus two items. Running the Down blocks from the bottom item and the Up blocks from the top
// keeps each press to one step.
TEST_F(KeyOrder, MainMenuDownRunsFromTheBottomItemAndUpFromTheTop) {
  const std::vector<std::string> names = keys->form_blocks.Names();
  const std::vector<std::string> expected = {
      "main menu: Down 4 to 5", "main menu: Down 3 to 4", "main menu: Down 2 to 3",
      "main menu: Down 1 to 2", "main menu: Up 2 to 1",   "main menu: Up 3 to 2",
      "main menu: Up 4 to 3",   "main menu: Up 5 to 4",   "main menu: Esc closes the program"};
  // The run is found by its first name. Everything after that must match exactly, so no other
  // block may sit between these nine.
  const size_t first = Position(names, expected.front());
  // Stops the test before the slice below is built, if the list ends too soon to hold the whole
  // run.
  ASSERT_LE(first + expected.size(), names.size());
  EXPECT_EQ(std::vector<std::string>(names.begin() + first, names.begin() + first + expected.size()), expected);
}

// Only the relative order of neighbouring names is checked. Any number of other blocks may lie
// between two of them, which keeps the test indifferent to blocks added inside a family.
TEST_F(KeyOrder, FamiliesRunInTheirSlotsOrder) {
  const std::vector<std::string> names = keys->form_blocks.Names();
  const std::vector<std::string> in_order = {"main screen loaded: Enter",
                                             "main menu: Esc closes the program",
                                             "search: open the panel",
                                             "search: find",
                                             "account list: back to the search panel",
                                             "card: Esc closes the card",
                                             "card: Enter on item 8 shows the next month",
                                             "card: Down in the print menu",
                                             "card: Enter on item 1 opens the meter panel",
                                             "card: Enter on item 2 opens the payment panel",
                                             "card: Enter on ОПЛАТА posts the payment",
                                             "card: Enter on КВИТАНЦИЯ prints the receipt of the payment",
                                             "card: F7 opens the chronology note",
                                             "card: F10 marks the account В суде.",
                                             "card: Enter on 618 makes the chronology",
                                             "card: the chart takes the account's history",
                                             "settings: Enter opens the settings menu",
                                             "books: Enter opens the list of books",
                                             "books: Esc closes the book",
                                             "users: Enter opens the list",
                                             "users: Esc closes the list",
                                             "menus: Enter opens the individuals' documents",
                                             "menus: Esc leaves the service menu",
                                             "jobs: Enter on 212 hands over job 1",
                                             "exchange: Enter on 53 opens the exchange menu",
                                             "threshold: Enter on 315 opens the legal entities' box",
                                             "F1 minimises the window",
                                             "F4 hands over job 23",
                                             "test: what the last block sees"};
  // Each name is compared with the one before it. Comparing neighbours is enough, because the
  // order is transitive and so the whole chain holds.
  for (size_t i = 1; i < in_order.size(); ++i)
    EXPECT_LT(Position(names, in_order[i - 1]), Position(names, in_order[i])) << in_order[i];
  // Unlike the form's list, the edit field's list is compared whole. A block added, dropped or
  // moved there fails this line.
  EXPECT_EQ(keys->edit2_blocks.Names(), (std::vector<std::string>{"individuals' documents: Left to the period field",
                                                                  "card: Esc closes the chronology",
                                                                  "books: Home to the first row",
                                                                  "books: End to the last row",
                                                                  "books: Right to \"ДОБАВИТЬ\"",
                                                                  "books: Left back to the grid",
                                                                  "users: Home to the first row",
                                                                  "users: End to the last row",
                                                                  "users: Right to \"ДОБАВИТЬ\"",
                                                                  "users: Left back to the grid",
                                                                  "individuals' documents: Right to the right column",
                                                                  "individuals' documents: Left to the left column",
                                                                  "search: Right to \"Дополнительно\"",
                                                                  "search: Left to \"Найти\"",
                                                                  "card: Right in the print menu",
                                                                  "card: Left in the print menu"}));
}

TEST_F(KeyOrder, EveryKeyReachingTheFormIsSpentWhetherABlockUsedItOrNot) {
  // The codes are given straight to the form's key handler. This skips the driver and the test's
  // last block.
  for (int code : {13, 27, 40, 65, 112, 115, 123}) {
    int key = code;
    char32_t ch = 0;
    program.g.focus = "7";  // no block's state
    // The key is passed by reference, so the handler can clear it in place. With the focus at "7",
    // none of the blocks that check the state act on it.
    program.form.OnKeyDown(program.form.root, key, ch, 0);
    // Zero here means the form spent the key at the end of its run, even though no block used it.
    EXPECT_EQ(key, 0) << code;
  }
}

TEST_F(KeyOrder, EnterOrEscAfterTheFadeInMarksTheChartLoaded) {
  // Before the fade-in is marked by grafff, neither Up nor any other key touches PlotGrid1P.
  EXPECT_EQ(Run("key Up\nget PlotGrid1P\n"), "PlotGrid1P=\n");
  program.g.grafff = "2";
  // With grafff at "2", Up still leaves PlotGrid1P empty. Only Enter marks the chart loaded, as
  // "11".
  EXPECT_EQ(Run("key Up\nget PlotGrid1P\nkey Enter\nget PlotGrid1P\n"), "PlotGrid1P=\nPlotGrid1P=11\n");
  program.g.PlotGrid1P.Clear();
  program.g.focus = "41";  // Esc here only leaves the service menu
  // PlotGrid1P is "11" again after it was cleared. The chart's block therefore runs on Esc
  // alongside the service menu's own Esc block, not only from the main screen.
  EXPECT_EQ(Run("key Esc\nget PlotGrid1P\n"), "PlotGrid1P=11\n");
}

}  // namespace
}  // namespace tv::dispatch::test
