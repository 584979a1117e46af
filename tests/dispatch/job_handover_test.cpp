// The job code that each menu item hands to the worker with Enter, whether the Enter goes on to the blocks
// after it, and the threshold boxes of the two debtor lists. The worker here never takes a job: what the
// screen shows right after the key is the hand-over's own doing.

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

using JobHandOver = ScreenFixture;

struct ItemJob {
  const char* walk;  // driver lines from the main menu's first item to the item
  const char* item;  // `focus` there
  const char* job;   // focusPr after Enter ("" when the item starts no job)
  bool consumed;     // whether the blocks after the hand-over still saw the Enter
};

constexpr const char* kLegal = "key Down x2\nkey Enter\nkey Right\n";
constexpr const char* kIndividuals = "key Down\nkey Enter\nkey Right\n";
constexpr const char* kService = "key Down x3\nkey Enter\n";
constexpr const char* kSettings = "key Down x4\nkey Enter\n";
constexpr const char* kExchange = "key Down x4\nkey Enter\nkey Down x2\nkey Enter\n";

std::string Walk(const char* menu, int downs) {
  return std::string(menu) + "key Down x" + std::to_string(downs) + "\n";
}

TEST_F(JobHandOver, EveryMenuItemHandsOverItsJob) {
  const std::vector<ItemJob> cases = {
      {kIndividuals, "212", "1", false},  {kIndividuals, "213", "3", false},
      {kIndividuals, "214", "2", false},  {kIndividuals, "216", "4", false},  {kIndividuals, "217", "16", true},
      {kIndividuals, "218", "10", true},  {kIndividuals, "2101", "11", true}, {kIndividuals, "2102", "13", true},
      {kIndividuals, "2103", "17", true}, {kIndividuals, "2104", "18", true}, {kIndividuals, "2105", "19", true},
      {kIndividuals, "2106", "20", true}, {kIndividuals, "2107", "21", true}, {kIndividuals, "2108", "22", true},
      {kLegal, "311", "25", false},       {kLegal, "312", "11", true},        {kLegal, "313", "3", false},
      {kLegal, "314", "2", false},        {kLegal, "316", "4", false},        {kLegal, "317", "24", false},
      {kLegal, "318", "13", true},        {kService, "45", "30", true},       {kService, "46", "31", true},
      {kService, "47", "32", true},       {kSettings, "54", "33", false},     {kSettings, "56", "34", false},
      {kExchange, "531", "6", false},     {kExchange, "532", "43", true},     {kExchange, "533", "45", true},
      {kExchange, "534", "44", true},     {kExchange, "535", "40", true},     {kExchange, "536", "36", true},
      {kExchange, "537", "41", true},     {kExchange, "538", "35", true},     {kExchange, "539", "37", true},
  };
  for (const ItemJob& c : cases) {
    BackToMainMenu();
    const std::string item = c.item;
    // The item's place in its column: the individuals' right column follows the left one.
    int downs = 0;
    if (item.size() == 4 && item.starts_with("210")) {
      downs = 8 + (item[3] - '1');
    } else {
      downs = item.back() - '1';
      if (item == "49") downs = 7;
    }
    ASSERT_EQ(Run(Walk(c.walk, downs) + "get focus\n"), "focus=" + item + "\n") << item;
    seen_by_last_block.clear();
    const std::string mark = *c.job == '\0' ? "" : "f";
    EXPECT_EQ(Run("key Enter\nget focusPr\n"), "focusPr=" + mark + c.job + "\n") << item;
    EXPECT_EQ(seen_by_last_block, std::vector<int>{c.consumed ? 0 : 13}) << item;
    // The job shows that it runs from the key on: the menus are marked busy under the wait picture.
    EXPECT_EQ(Get("focus"), mark + item);
    EXPECT_EQ(Run("show stop\nshow lstop\n"), mark.empty() ? "stop.Visible=False\nlstop.Text=\n"
                                                             : "stop.Visible=True\nlstop.Text=Подготовка печати..\n")
        << item;
  }
}

TEST_F(JobHandOver, RunStepsOfTheReassignmentAndSalaryPanels) {
  for (auto [item, job] : {std::pair{"432", "9"}}) {
    BackToMainMenu();
    program.g.focus = item;
    EXPECT_EQ(Run("key Enter\nget focusPr\nget focus\n"), "focusPr=f" + std::string(job) + "\nfocus=f" + item + "\n");
    EXPECT_EQ(seen_by_last_block, std::vector<int>{0});
  }
  // The reassignment panel hands nothing over while it has no new value to assign.
  BackToMainMenu();
  program.g.focus = "412";
  EXPECT_EQ(Run("key Enter\nget focusPr\n"), "focusPr=\n");
}

TEST_F(JobHandOver, AHandedOverJobLocksTheMenusAndF4WaitsForIt) {
  EXPECT_EQ(Run(Walk(kIndividuals, 1) + "key Enter\nkey Down x2\nkey Enter\nget focus\nget focusPr\n"),
            "focus=f212\nfocusPr=f1\n");
  EXPECT_EQ(program.jobs.Waiting(), 0u);
  EXPECT_EQ(Run("key F4\nget focusPr\nget focus\n"), "focusPr=f1\nfocus=f212\n");
  EXPECT_EQ(program.jobs.Waiting(), 1u);
}

TEST_F(JobHandOver, EnterOnTheIndividualsDebtorListOpensTheThresholdBox) {
  EXPECT_EQ(Run(Walk(kIndividuals, 4) + "key Enter\nget focus\nshow Image209\nfocused\nshow Edit74 SelText\n"
                                        "get focusPr\n"),
            "focus=2151\nImage209.Visible=True\nEdit74\nEdit74.SelText=3000\nfocusPr=\n");
  EXPECT_EQ(seen_by_last_block.back(), 13);  // the Enter goes on
  // Enter in the box hands over the individuals' debtor list and closes the box.
  EXPECT_EQ(Run("key Backspace\ntype 4500\nkey Enter\nget focusPr\nget focus\nshow Image209\nfocused\nshow Edit74\n"),
            "focusPr=f12\nfocus=f215\nImage209.Visible=False\nEdit74\nEdit74.Text=4500\n");
  // The keyboard stayed in the field; once the job has ended the menu answers through the form's handler.
  EndHandedOverJob();
  EXPECT_EQ(Run("key Down\nget focus\n"), "focus=216\n");
}

TEST_F(JobHandOver, TheLegalThresholdBoxHandsOverItsOwnListAndEscReturnsToTheMenu) {
  EXPECT_EQ(Run(Walk(kLegal, 4) + "key Enter\nget focus\nshow Image168\nfocused\nkey Esc\nget focus\nshow Image168\n"
                                  "show Imdok\nget focusPr\n"),
            "focus=3151\nImage168.Visible=True\nEdit67\nfocus=315\nImage168.Visible=False\nImdok.Visible=True\n"
            "focusPr=\n");
  EXPECT_EQ(Run("key Enter\nkey Enter\nget focusPr\nget focus\n"), "focusPr=f26\nfocus=f315\n");
}

// The threshold is a sum: letters are refused, a separator is kept, never dropped into a sum a hundred
// times larger, the Russian layout's key of "." included.
TEST_F(JobHandOver, TheThresholdAcceptsDigitsAndASeparator) {
  EXPECT_EQ(Run(Walk(kLegal, 4) + "key Enter\ntype 12a,5\nshow Edit67\n"), "Edit67.Text=12,5\n");
  program.form.Edit67.Clear();
  EXPECT_EQ(Run("type 3000ю50\nshow Edit67\n"), "Edit67.Text=3000.50\n");
}

}  // namespace
}  // namespace tv::dispatch::test
