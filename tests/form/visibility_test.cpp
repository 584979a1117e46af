// Stacking, clipping and the visibility check: what the operator works on must show whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/form/controls.h"
#include "platform/form/font_metrics.h"
#include "platform/form/form.h"
#include "platform/form/keys.h"
#include "platform/form/screen_size.h"
#include "platform/form/stacking.h"
#include "platform/form/visibility.h"

namespace tv::form {
namespace {

std::vector<std::string> Problems(Form& form) {
  std::vector<std::string> out;
  for (const auto& p : CheckVisibility(form)) out.push_back(p.control->Name() + ": " + p.what);
  return out;
}

// A search panel with one field, a found-list panel declared before it and a card, on a 1000 x 600 form.
class VisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetSize(1000, 600);
    form.Adopt(list, form.Root(), Design().Role(ImageRole::Panel).At(10, 10).Size(500, 300).Layer(2));
    form.Adopt(search, form.Root(), Design().Role(ImageRole::Panel).At(20, 20).Size(400, 160).Layer(1));
    form.Adopt(field, search, Design().At(10, 40).Size(200, 24));
    form.Adopt(extended, search, Design().Role(ImageRole::Picture).At(0, 100).Size(400, 60));
    form.Adopt(extra, extended, Design().At(10, 10).Size(200, 24));
    list.Hide();
  }

  EventLoop loop;
  Form form{loop};
  Image list{"ImGrid"};
  Image search{"poisk"};
  Edit field{"Edit3"};
  Image extended{"ImageDOP"};
  Edit extra{"Edit13"};
};

TEST_F(VisibilityTest, HigherLayersArePaintedLaterWhateverTheDeclaredOrder) {
  std::vector<std::string> order;
  for (const Control* c : PaintOrder(form.Root())) order.push_back(c->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"poisk", "ImGrid"}));
  list.Show();
  const auto painted = PaintedInOrder(form);
  ASSERT_EQ(painted.size(), 5u);
  EXPECT_EQ(painted.back()->Name(), "ImGrid");
}

TEST_F(VisibilityTest, TheFocusedFieldCoveredByAPanelOverItIsReported) {
  field.SetFocus();
  EXPECT_TRUE(Problems(form).empty());
  list.Show();
  EXPECT_EQ(Problems(form), (std::vector<std::string>{"Edit3: covered by ImGrid", "Edit13: covered by ImGrid"}));
  list.SetOpacity(0);  // not painted at all
  EXPECT_TRUE(Problems(form).empty());
}

TEST_F(VisibilityTest, AClippingParentHidesWhatLiesBeyondIt) {
  extra.SetFocus();
  search.SetHeight(100);  // the plain panel
  EXPECT_EQ(Problems(form), (std::vector<std::string>{"ImageDOP: outside its panel poisk"}))
      << "nothing clips yet: the extended part shows below the panel, outside it";
  search.SetClipChildren(true);
  EXPECT_EQ(ShownRect(extra).h, 0);
  EXPECT_EQ(Problems(form), (std::vector<std::string>{"Edit13: cut by poisk"}));
  search.SetHeight(160);  // the extended panel
  EXPECT_TRUE(Problems(form).empty());
}

TEST_F(VisibilityTest, TheScreensEdgeCutsAndOtherFieldsOfThePanelAreCheckedToo) {
  field.SetFocus();
  search.SetClipChildren(true);
  search.SetHeight(160);
  search.SetY(480);  // the extended field now runs past the form's bottom
  EXPECT_EQ(Problems(form), (std::vector<std::string>{"Edit13: cut by the screen's edge"}));
}

TEST_F(VisibilityTest, TextWiderThanItsBoxIsCut) {
  field.SetFocus();
  field.SetText("Касса (фискальный регистратор)");
  const double needed = TextWidth(field, field.Text());
  EXPECT_GT(needed, field.Width() - 2 * kTextMargin);
  const auto problems = Problems(form);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].starts_with("Edit3: text \"Касса (фискальный регистратор)\" needs ")) << problems[0];
  field.SetWidth(needed + 2 * kTextMargin);
  EXPECT_TRUE(Problems(form).empty());
}

// A path field shrinks its letters so that a long folder's path shows whole, typed or set, and grows them
// back as the path gets shorter; a path too long even at the smallest size shows its end, which names the
// file, and is not taken for a cut text.
TEST_F(VisibilityTest, APathFieldShrinksItsTextToShowItWhole) {
  Edit path{"Edit127"};
  form.Adopt(path, form.Root(), Design().At(10, 400).Size(560, 30).FontSize(20).ShrinkToFit(11));
  path.SetFocus();
  const double room = path.Width() - 2 * kTextMargin;
  const std::string folder = "/home/operator/tarvelon-scenario-FiEvuZ";
  struct Case {
    std::string text;
    bool whole;  // shows whole at some size down to the smallest
  };
  for (const Case& c : std::vector<Case>{{"/srv/DATA.FDB", true},
                                         {folder + "/DATA.FDB", true},
                                         {folder + "/program-small/DATA.FDB", true},
                                         {folder + folder + folder + folder + "/DATA.FDB", false}}) {
    SCOPED_TRACE(c.text);
    path.SetText(c.text);
    const Font shown = path.GetFont();
    const int px = DefaultFontPx(Kind::Edit);
    EXPECT_GE(shown.size, 11);
    EXPECT_LE(shown.size, 20);
    if (c.whole) {
      EXPECT_LE(TextWidth(c.text, shown, px), room);
      // The largest size that holds it: a point more would not.
      if (shown.size < 20) {
        EXPECT_GT(TextWidth(c.text, Font{shown.family, shown.size + 1, shown.bold}, px), room);
      }
      EXPECT_TRUE(Problems(form).empty());
    } else {
      EXPECT_EQ(shown.size, 11);
      EXPECT_GT(TextWidth(c.text, shown, px), room);
      EXPECT_TRUE(Problems(form).empty());
    }
  }
  // Typed a character at a time the letters shrink as needed, and come back whole with Backspace.
  path.Clear();
  EXPECT_EQ(path.GetFont().size, 20);
  for (char ch : folder + "/program-small/DATA.FDB") form.PressKey(KeyCodeOfChar(ch), static_cast<char32_t>(ch), kNoShift);
  EXPECT_LT(path.GetFont().size, 20);
  EXPECT_TRUE(Problems(form).empty());
  for (int i = 0; i < 30; ++i) form.PressKey(vk::Backspace, 0, kNoShift);
  EXPECT_EQ(path.GetFont().size, 20);
}

// Each panel on screen holds its children, the cursor's or not; a label docked to a panel's bottom follows
// the panel as it is sized.
TEST_F(VisibilityTest, AChildOutsideItsPanelIsReported) {
  Label summary{"Labgrid"};
  form.Adopt(summary, list, Design().Height(30).DockTo(Dock::Bottom, {8, 0, 8, 4}));
  form.Realign();
  list.Show();
  field.SetFocus();
  list.SetY(200);  // off the search panel, so that nothing is covered
  EXPECT_TRUE(Problems(form).empty());
  summary.SetY(400);  // placed by hand below the panel, over what lies beside it
  EXPECT_EQ(Problems(form), (std::vector<std::string>{"Labgrid: outside its panel ImGrid"}));
  list.SetHeight(110);  // sizing the panel places its docked label again, inside it
  EXPECT_EQ(summary.Y(), 110 - 4 - 30);
  EXPECT_TRUE(Problems(form).empty());
}

// A list as many items high as it shows: 20 units an item, none cut at the bottom.
TEST_F(VisibilityTest, AListItemCutAtTheBottomIsReported) {
  ListBox items{"ListBox1"};
  form.Adopt(items, search, Design().At(220, 40).Size(170, 60));
  items.SetItemHeight(20);
  items.SetItems({"Берёзовка", "Садовый", "Речная"});
  items.SetFocus();
  EXPECT_TRUE(Problems(form).empty());
  items.SetHeight(56);
  EXPECT_EQ(Problems(form), (std::vector<std::string>{"ListBox1: item \"Речная\" cut at the bottom: needs 60, has 56"}));
}

TEST_F(VisibilityTest, TheWaitPictureSuspendsTheCheck) {
  Image wait{"stop"};
  form.Adopt(wait, form.Root(), Design().Role(ImageRole::Picture).Picture("wait").Size(1000, 600).Layer(9));
  field.SetFocus();
  EXPECT_TRUE(Problems(form).empty());
}

// Words under a panel laid over them: the label's painted line (not its whole box) is what counts, and a
// panel either hides it whole or leaves it clear. The card (over the chart box) hides the summary whole, so
// its own sub-panel half over the summary's place covers nothing the operator could half read.
TEST(HalfCoveredWords, APanelHidesALineWholeOrLeavesItClear) {
  struct Case {
    const char* what;
    double panel_x, panel_y;
    const char* expected;  // empty: nothing half covered
  };
  // The label: "Холодное водоснабжение начислено:" at (20, 20) in a box 600 x 40, text 16 px, left-aligned.
  const Case cases[] = {
      {"clear below the line", 10, 61, ""},
      {"clear beside the line's words, over the box's empty right part", 400, 10, ""},
      {"the line's lower half", 10, 40, "vizar: half covered by poisk"},
      {"the line's last words", 200, 10, "vizar: half covered by poisk"},
      {"the whole line", 10, 10, ""},
  };
  for (const Case& c : cases) {
    EventLoop loop;
    Form form{loop};
    form.SetSize(1000, 600);
    Label summary{"vizar"};
    Image search{"poisk"};
    form.Adopt(summary, form.Root(), Design().At(20, 20).Size(600, 40).FontSize(16).Text("Холодное водоснабжение начислено:"));
    form.Adopt(search, form.Root(), Design().Role(ImageRole::Panel).At(c.panel_x, c.panel_y).Size(700, 300));
    ASSERT_LT(TextWidth(summary, summary.Text()), 380) << "the words end before the box's empty part";
    std::string found;
    for (const auto& p : CheckHalfCoveredWords(form)) found += p.control->Name() + ": " + p.what;
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

TEST(HalfCoveredWords, ATilesCaptionAndALineUnderAWholeCoverAreJudgedAsShown) {
  EventLoop loop;
  Form form{loop};
  form.SetSize(1000, 600);
  Label count{"Labzadt"};
  Image month{"Image36"};
  Image card{"ImKart"};
  Image tiles{"Label33"};
  Image next{"Image42"};
  Image payment{"Image47"};
  form.Adopt(count, form.Root(), Design().At(300, 50).Size(400, 22).FontSize(14).Align(TextAlign::Center).Text("заданий"));
  form.Adopt(month, form.Root(), Design().Role(ImageRole::Tile).Caption("<").At(20, 300).Size(40, 40));
  form.Adopt(card, form.Root(), Design().Role(ImageRole::Panel).At(0, 100).Size(1000, 500).Layer(3));
  form.Adopt(tiles, card, Design().Role(ImageRole::Picture).At(10, 10).Size(100, 60));
  form.Adopt(next, tiles, Design().Role(ImageRole::Tile).Caption(">").At(0, 0).Size(40, 40));
  form.Adopt(payment, card, Design().Role(ImageRole::Panel).At(10, 220).Size(500, 200));
  EXPECT_TRUE(CheckHalfCoveredWords(form).empty()) << "the tile lies under the card whole, the word above it";
  card.SetY(60);  // the card's top edge through the word's line
  const auto problems = CheckHalfCoveredWords(form);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].control->Name() + ": " + problems[0].what, "Labzadt: half covered by ImKart");
  card.SetY(100);
  EXPECT_TRUE(CheckHalfCoveredWords(form).empty());
  payment.SetY(30);  // a sub-panel over the lower part of the card's own month button
  const auto in_card = CheckHalfCoveredWords(form);
  ASSERT_EQ(in_card.size(), 1u);
  EXPECT_EQ(in_card[0].control->Name() + ": " + in_card[0].what, "Image42: half covered by Image47");
}

TEST(TextWidth, GrowsWithTheSizeAndTheBoldFace) {
  const Font plain{"", 15, false}, bold{"", 15, true}, big{"", 30, false}, serif{"Times New Roman", 15, false};
  const double w = TextWidth("Найти", plain, 15);
  EXPECT_GT(w, 30);
  EXPECT_NEAR(TextWidth("Найти", big, 15), 2 * w, 0.01);
  EXPECT_GT(TextWidth("Найти", bold, 15), w);
  EXPECT_LT(TextWidth("Найти", serif, 15), w);
  EXPECT_EQ(TextWidth("", plain, 15), 0);
}

TEST(LayoutScreen, LowScreensGetTheFullHeightOfTheDesignScaledDown) {
  EXPECT_EQ(LayoutScreen(1920, 1080).width, 1920);
  EXPECT_EQ(LayoutScreen(1920, 1080).height, 1080);
  const ScreenSize small = LayoutScreen(1366, 768);
  EXPECT_EQ(small.height, 1080);
  EXPECT_NEAR(small.width, 1921, 1);
  EXPECT_EQ(LayoutScreen(2560, 1440).height, 1440);  // larger screens keep their own size
}

TEST(FocusSelection, AFieldGivenTheKeyboardSelectsItsText) {
  EventLoop loop;
  Form form{loop};
  Edit amount{"Edit22"};
  form.Adopt(amount, form.Root());
  amount.SetText("1202,88");
  amount.SetFocus();
  EXPECT_EQ(amount.SelLength(), 7);
  form.PressKey('1', U'1');
  form.PressKey('5', U'5');
  EXPECT_EQ(amount.Text(), "15");
}

}  // namespace
}  // namespace tv::form
