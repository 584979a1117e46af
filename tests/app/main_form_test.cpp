// The program's form as the design files build it, and the screen layout.

#include <gtest/gtest.h>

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

struct LayoutCase {
  int w, h;
};

TEST_F(MainFormTest, ScreenLayoutFollowsTheScreenSize) {
  for (LayoutCase s : {LayoutCase{1920, 1080}, LayoutCase{1366, 768}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    form.SetScreenSize(s.w, s.h);
    form.stop.Show();
    ApplyScreenLayout(form);
    const double W = s.w, H = s.h;
    EXPECT_FALSE(form.stop.Visible());
    EXPECT_EQ(form.pass.Opacity(), 0);
    EXPECT_EQ(form.fon.Opacity(), 0);
    EXPECT_EQ(form.datok.X(), W - 10 - 280);
    EXPECT_EQ(form.verh.Y(), 70 + 20);
    EXPECT_EQ(form.butkar.Y(), 90 + 4 + 10);
    EXPECT_EQ(form.graf.Y(), 104);
    EXPECT_EQ(form.graf.X(), 300 + 20);
    EXPECT_EQ(form.textlist.Width(), 300);
    EXPECT_EQ(form.textlist.X(), W - 12 - 300);
    EXPECT_EQ(form.graf.Width(), W - 300 - 40 - 300);
    EXPECT_EQ(form.niz.Height(), 4);
    EXPECT_EQ(form.graf.Height(), H - 90 - 30 - 8);
    EXPECT_EQ(form.textlist.Height(), form.graf.Height());
    EXPECT_EQ(form.butdoc.Y(), 104 + 90 + 10);
    EXPECT_EQ(form.butU.Y(), 204 + 90 + 10);
    EXPECT_TRUE(form.Labser.Enabled());
    EXPECT_EQ(form.Ser.Y(), 304 + 100);
    EXPECT_EQ(form.butnas.Y(), 404 + 100);
    EXPECT_EQ(form.LabZad.Y(), 10);
    EXPECT_EQ(form.LabZad.X(), 10 + 380);
    EXPECT_EQ(form.LabZad.Width(), form.datok.X() - 390);
    EXPECT_EQ(form.Labzadt.Width(), form.LabZad.Width());
    EXPECT_EQ(form.Labzadt.Y(), 10 + 44);
    EXPECT_EQ(form.Imes2.Y(), H - 4 - 130 - 20);
    EXPECT_EQ(form.vizar.Height(), form.graf.Height());
    EXPECT_EQ(form.Info.Width(), 280);
    EXPECT_EQ(form.Info.X(), 20);
    EXPECT_EQ(form.Info.Y(), 504 + 90 + 10);
    EXPECT_EQ(form.Info.Height(), form.graf.Height() - 604 + 104);
    // Docked controls follow: the background fills the screen, the bottom bar sits on its edge.
    EXPECT_EQ(form.fon.Width(), W);
    EXPECT_EQ(form.niz.Y(), H - 4);
    EXPECT_EQ(form.PlotGrid1.Height(), form.graf.Height() - 40);
  }
}

}  // namespace
}  // namespace tv::app
