// What every screen keeps at the screen sizes the program meets (1366 x 768 and 1920 x 1080): no visible
// control runs off the screen, and no two visible panels overlap unless the design stacks one on the
// other. Each screen is opened with the keys, as the operator opens it.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/form/image.h"
#include "platform/form/stacking.h"
#include "platform/form/visibility.h"
#include "program/screen_layout.h"
#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

struct Screen {
  const char* name;
  const char* keys;  // from the main menu's first item
};

constexpr Screen kScreens[] = {
    {"main menu", ""},
    {"individuals' documents", "key Down\nkey Enter\nkey Right\n"},
    {"individuals' debtor threshold", "key Down\nkey Enter\nkey Right\nkey Down x4\nkey Enter\n"},
    {"legal entities' documents", "key Down x2\nkey Enter\nkey Right\n"},
    {"legal entities' debtor threshold", "key Down x2\nkey Enter\nkey Right\nkey Down x4\nkey Enter\n"},
    {"service menu", "key Down x3\nkey Enter\n"},
    {"settings menu", "key Down x4\nkey Enter\n"},
    {"exchange menu", "key Down x4\nkey Enter\nkey Down x2\nkey Enter\n"},
    {"reference books", "key Down x4\nkey Enter\nkey Enter\n"},
    {"a reference book", "key Down x4\nkey Enter\nkey Enter\nkey Enter\n"},
    {"a reference book's row", "key Down x4\nkey Enter\nkey Enter\nkey Down x7\nkey Enter\nkey Right\nkey Enter\n"},
    {"users list", "key Down x4\nkey Enter\nkey Down\nkey Enter\n"},
};

// Panels that open over another by design, with everything inside them: the menus beside their main-menu
// tile over the chart box, and a reference book's grid over the list of books it was opened from.
struct Stacking {
  std::set<std::string> over;
  const char* under;
};
const Stacking kStacked[] = {{{"Imdokf", "Imdok", "Imser", "ImNast"}, "graf"}, {{"imsprav"}, "Image306"}};

struct Rect {
  double x, y, w, h;
  bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

Rect On(const tv::form::Control& c) { return {c.AbsoluteX(), c.AbsoluteY(), c.Width(), c.Height()}; }

bool Within(const tv::form::Control& inner, const tv::form::Control& outer) {
  for (const tv::form::Control* p = inner.Parent(); p != nullptr; p = p->Parent())
    if (p == &outer) return true;
  return false;
}

bool InsideOneOf(const tv::form::Control& panel, const std::set<std::string>& names) {
  for (const tv::form::Control* p = &panel; p != nullptr; p = p->Parent())
    if (names.count(p->Name())) return true;
  return false;
}

bool Stacked(const tv::form::Control& a, const tv::form::Control& b) {
  return std::any_of(std::begin(kStacked), std::end(kStacked), [&](const Stacking& s) {
    return (b.Name() == s.under && InsideOneOf(a, s.over)) || (a.Name() == s.under && InsideOneOf(b, s.over));
  });
}

struct Break {
  std::string screen, control, what;
  std::string Text() const { return screen + ": " + control + " " + what; }
};

// Every broken invariant of the screen as shown now.
std::vector<Break> Check(const program::TForm1& form, const std::string& screen) {
  const double W = form.ScreenWidth(), H = form.ScreenHeight();
  std::vector<Break> broken;
  std::vector<const tv::form::Control*> panels;
  for (const tv::form::Control* c : form.Controls()) {
    if (!c->Showing() || c->GetKind() == tv::form::Kind::FloatAnimation || c->Width() <= 0 || c->Height() <= 0)
      continue;
    const Rect r = On(*c);
    if (r.x < 0 || r.y < 0 || r.x + r.w > W + 0.5 || r.y + r.h > H + 0.5) {
      broken.push_back({screen, c->Name(), "runs off the screen"});
    }
    if (auto* image = dynamic_cast<const tv::form::Image*>(c); image && image->Role() == tv::form::ImageRole::Panel)
      panels.push_back(c);
  }
  for (size_t i = 0; i < panels.size(); ++i) {
    for (size_t j = i + 1; j < panels.size(); ++j) {
      const tv::form::Control& a = *panels[i];
      const tv::form::Control& b = *panels[j];
      if (Within(a, b) || Within(b, a) || !On(a).Overlaps(On(b))) continue;
      if (!Stacked(a, b)) broken.push_back({screen, a.Name(), "overlaps " + b.Name()});
    }
  }
  return broken;
}

class LayoutInvariants : public ScreenFixture {
 protected:
  std::vector<Break> BrokenAt(int w, int h) {
    program.form.SetScreenSize(w, h);
    program::ApplyScreenLayout(program.form);
    std::vector<Break> broken;
    for (const Screen& s : kScreens) {
      BackToMainMenu();
      EXPECT_EQ(Run(s.keys), "") << s.name;
      for (Break& b : Check(program.form, s.name)) broken.push_back(std::move(b));
    }
    return broken;
  }
};

TEST_F(LayoutInvariants, EveryScreenFitsAt1920x1080) {
  for (const Break& b : BrokenAt(1920, 1080)) ADD_FAILURE() << b.Text();
}

TEST_F(LayoutInvariants, EveryScreenFitsAt1366x768) {
  for (const Break& b : BrokenAt(1366, 768)) ADD_FAILURE() << b.Text();
}

// The book and users panels are wider than the settings menu they open from: nothing of the menu (its frame,
// its tiles, the list of gaps, the list of books) shows beside them, half covered or emptied, and the menu
// comes back as it was when they close.
TEST_F(LayoutInvariants, NothingOfTheSettingsMenuShowsBesideTheBookAndUsersPanels) {
  struct Panel {
    const char* name;
    const char* keys;  // from the main menu's first item
    int escapes;       // back to the settings menu
  };
  const Panel panels[] = {
      {"a reference book", "key Down x4\nkey Enter\nkey Enter\nkey Enter\n", 1},
      {"a reference book's row", "key Down x4\nkey Enter\nkey Enter\nkey Down x7\nkey Enter\nkey Enter\n", 2},
      {"a new row of a reference book",
       "key Down x4\nkey Enter\nkey Enter\nkey Down x4\nkey Enter\nkey Right\nkey Enter\n", 2},
      {"users list", "key Down x4\nkey Enter\nkey Down\nkey Enter\n", 1},
      {"a user's row", "key Down x4\nkey Enter\nkey Down\nkey Enter\nkey Enter\n", 2},
  };
  const program::TForm1& f = program.form;
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1366, 768}}) {
    program.form.SetScreenSize(w, h);
    program::ApplyScreenLayout(program.form);
    program.form.fon.SetOpacity(1);  // faded in, as after the login
    for (const Panel& panel : panels) {
      const std::string screen = std::to_string(w) + "x" + std::to_string(h) + ", " + panel.name;
      BackToMainMenu();
      ASSERT_EQ(Run(panel.keys), "") << screen;
      ASSERT_TRUE(tv::form::Painted(f.imsprav)) << screen;
      for (const tv::form::Control* c : tv::form::PaintedInOrder(f))
        if (tv::form::IsWithin(*c, f.ImNast)) ADD_FAILURE() << screen << ": " << c->Name() << " shows beside the panel";
      ASSERT_EQ(Run("key Esc x" + std::to_string(panel.escapes) + "\n"), "") << screen;
      EXPECT_FALSE(tv::form::Painted(f.imsprav)) << screen;
      EXPECT_TRUE(tv::form::Painted(f.nast51) && tv::form::Painted(f.nast58))
          << screen << ": the menu's tiles are back";
      EXPECT_EQ(tv::form::Painted(f.Image306), std::string(panel.name).find("book") != std::string::npos)
          << screen << ": the list of books is back with a book's panel only";
    }
  }
}

}  // namespace
}  // namespace tv::dispatch::test
