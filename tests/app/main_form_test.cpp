// The program's form as the design files build it, and the screen layout.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "program/main_form.h"
#include "program/screen_layout.h"

namespace tv::app {
using namespace tv::program;
namespace {

// Controls are typed members: a misspelt name or a wrong kind does not compile.
static_assert(std::is_same_v<decltype(TForm1::Edit23), tv::form::Edit>);
static_assert(std::is_same_v<decltype(TForm1::Edit1), tv::form::Edit>);
static_assert(std::is_same_v<decltype(TForm1::pass), tv::form::Image>);
static_assert(std::is_same_v<decltype(TForm1::Memo1), tv::form::Memo>);
static_assert(std::is_same_v<decltype(TForm1::PlotGrid1), tv::form::PlotGrid>);
static_assert(std::is_same_v<decltype(TForm1::FloatAnimation1), tv::form::FloatAnimation>);
static_assert(std::is_same_v<decltype(TForm1::TimeEdit1), tv::form::TimeEdit>);

class MainFormTest : public ::testing::Test {
 protected:
  tv::form::EventLoop loop;
  TForm1 form{loop};
};

TEST_F(MainFormTest, EveryMemberIsOnTheFormUnderItsName) {
  EXPECT_EQ(form.Find("Edit23"), &form.Edit23);
  EXPECT_EQ(form.Find("Image362"), &form.Image362);
  EXPECT_EQ(form.Find("labmes2"), &form.labmes2);
  for (tv::form::Control* c : form.Controls()) {
    EXPECT_EQ(form.Find(c->Name()), c);
    EXPECT_NE(c->Parent(), nullptr) << c->Name();
  }
}

TEST_F(MainFormTest, LoginAndConnectionPanelsAsDesigned) {
  EXPECT_EQ(form.Edit23.Parent(), &form.pass);
  EXPECT_EQ(form.Edit1.Parent(), &form.pass);
  EXPECT_EQ(form.Edit23.FilterChar(), "0123456789.");
  EXPECT_TRUE(form.Edit1.Password());
  EXPECT_EQ(form.passDateCaption.Text(), "Рабочая дата");
  EXPECT_EQ(form.passPasswordCaption.Text(), "Пароль пользователя");
  EXPECT_EQ(form.FloatAnimation1.Parent(), &form.pass);
  EXPECT_TRUE(form.FloatAnimation1.AutoStart());
  EXPECT_EQ(form.FloatAnimation1.Duration(), 0.5);
  EXPECT_EQ(form.FloatAnimation2.Parent(), &form.fon);
  EXPECT_FALSE(form.FloatAnimation2.AutoStart());
  EXPECT_EQ(form.Image362.Caption(), "ПАРАМЕТРЫ");
  EXPECT_FALSE(form.Image362.Visible());
  EXPECT_FALSE(form.ImKart.Visible());
  EXPECT_EQ(form.Edit128.Parent(), &form.Image362);
}

// A field that takes digits takes a sum, a reading or a date with the key of either separator on either
// layout ("ю", "б" on the Russian one), or holds a whole number by design: a number, a count, a code. A new
// sum field with digits alone would drop the operator's separator from the sum without a word.
TEST_F(MainFormTest, EveryNumberFieldTakesTheSeparatorKeysOrHoldsAWholeNumber) {
  const std::set<std::string> whole_numbers = {
      "Edit13",   // residents, searched for
      "Edit46",   // house
      "Edit48",   // flat
      "Edit49",   // phone
      "Edit50",   // residents
      "Edit54",   // a legal entity's taxpayer number
      "Edit55",   // its tax registration code
      "Edit56",   // its settlement account
      "Edit132",  // an individual's taxpayer number
      "Edit97",   // the court district's number
      "Edit60",   // an act's number
  };
  for (tv::form::Control* c : form.Controls()) {
    const auto* edit = dynamic_cast<const tv::form::Edit*>(c);
    if (edit == nullptr || edit->FilterChar().find_first_of("0123456789") == std::string::npos) continue;
    if (whole_numbers.contains(edit->Name())) {
      EXPECT_EQ(edit->FilterChar().find_first_of(".,"), std::string::npos) << edit->Name();
      continue;
    }
    for (char32_t key : {U'.', U',', U'ю', U'б', U'Ю', U'Б'}) {
      const char32_t typed = edit->Typed(key);
      EXPECT_TRUE(typed == U'.' || typed == U',') << edit->Name() << " " << edit->FilterChar();
    }
  }
}

TEST_F(MainFormTest, MainMenuTilesWithOnlyTheFirstHighlightShown) {
  EXPECT_EQ(form.Labkart.Text(), "КАРТОТЕКА");
  EXPECT_EQ(form.Labdoc.Text(), "ФИЗ. ЛИЦА");
  EXPECT_EQ(form.LabU.Text(), "ЮР. ЛИЦА");
  EXPECT_EQ(form.Labser.Text(), "СЕРВИС");
  EXPECT_EQ(form.Labnas.Text(), "НАСТРОЙКИ");
  EXPECT_TRUE(form.Image4.Visible());
  for (auto* h : {&form.Image6, &form.Image146, &form.Image7, &form.Image8}) {
    EXPECT_FALSE(h->Visible()) << h->Name();
    EXPECT_EQ(h->Opacity(), 0.5) << h->Name();
  }
  EXPECT_EQ(form.Image4.Parent(), &form.butkar);
  EXPECT_EQ(form.Image8.Parent(), &form.butnas);
}

// Where each control lands at each screen size is checked as invariants over every screen
// (tests/dispatch/layout_invariants_test.cpp); here what the layout does besides placing.
TEST_F(MainFormTest, ScreenLayoutHidesTheWaitPictureAndPreparesTheFadeIns) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1366, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    form.SetScreenSize(w, h);
    form.stop.Show();
    ApplyScreenLayout(form);
    EXPECT_FALSE(form.stop.Visible());
    EXPECT_EQ(form.pass.Opacity(), 0);
    EXPECT_EQ(form.fon.Opacity(), 0);
    EXPECT_TRUE(form.Labser.Enabled());
    // The chart box fills the width between the main menu and the message column, which keeps the right edge.
    EXPECT_EQ(form.textlist.X() + form.textlist.Width(), w - 12);
    EXPECT_LE(form.graf.X() + form.graf.Width(), form.textlist.X());
    EXPECT_GT(form.graf.X() + form.graf.Width(), form.textlist.X() - 20);
    EXPECT_EQ(form.fon.Width(), w);
    EXPECT_EQ(form.niz.Y() + form.niz.Height(), h);
  }
}

}  // namespace
}  // namespace tv::app
