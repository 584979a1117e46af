#include "dispatch/screen_menus.h"

#include <algorithm>

namespace tv::dispatch {
namespace {

// Room kept between a panel moved up and the bottom bar.
constexpr double kBottomRoom = 14;

// One function per menu table: the items' focus codes with their highlights, in table order.
#define MENU(name, panel, x, per_column) \
  std::vector<MenuItem> name##Items(program::TForm1& f) { return {
#define MAIN_MENU(panel) \
  std::vector<MenuItem> mainItems(program::TForm1& f) { return {
#define ITEM(constant, code, tile, highlight, caption, job) {code, &f.highlight},
#define MAIN_ITEM(constant, code, tile, highlight, ...) {code, &f.highlight},
#define END_MENU \
  };             \
  }
#include "program/menus/all.inc"
#undef MENU
#undef MAIN_MENU
#undef ITEM
#undef MAIN_ITEM
#undef END_MENU

// Puts the panel's top at y inside its parent, or higher so that its bottom stays above bottom (a y on the
// screen), but never above the top of the screen.
void SetYAboveBottom(tv::form::Control& panel, double y, double bottom) {
  const double parent_top = panel.Parent() != nullptr ? panel.Parent()->AbsoluteY() : 0;
  const double lowest = bottom - panel.Height() - parent_top;
  panel.SetY(std::max(std::min(y, lowest), -parent_top));
}

double ScreenBottom(const tv::form::Control& panel) {
  const tv::form::Control* screen = &panel;
  while (screen->Parent() != nullptr) screen = screen->Parent();
  return screen->Height() - kBottomRoom;
}

}  // namespace

void SetYOnScreen(tv::form::Control& panel, double y) { SetYAboveBottom(panel, y, ScreenBottom(panel)); }

void SetYClearOf(tv::form::Control& panel, double y, const tv::form::Control& lower) {
  SetYAboveBottom(panel, y, std::min(ScreenBottom(panel), lower.AbsoluteY() - kBottomRoom));
}

ScreenMenus::ScreenMenus(program::Program& program)
    : main(program.g.focus, mainItems(program.form)),
      service(program.g.focus, serviceItems(program.form)),
      settings(program.g.focus, settingsItems(program.form)),
      legal(program.g.focus, legalItems(program.form)),
      individual(program.g.focus, individualItems(program.form)),
      exchange(program.g.focus, exchangeItems(program.form)) {}

}  // namespace tv::dispatch
