#pragma once
// The menus of the main screen with their items and highlight pictures, built once over the form from the
// menu tables (program/menus/all.inc).

#include "program/program.h"
#include "dispatch/menu.h"

namespace tv::dispatch {

struct ScreenMenus {
  explicit ScreenMenus(program::Program& program);

  Menu main;        // main.inc
  Menu service;     // service.inc
  Menu settings;    // settings.inc
  Menu legal;       // legal.inc
  Menu individual;  // individual.inc: the left column, then the right one
  Menu exchange;    // exchange.inc
};

// Items in each column of the individuals' document menu; the right column's item k sits beside the left
// column's item k.
inline constexpr int kIndividualColumn = 8;

// Puts a panel's top at y inside its parent, or higher where the bottom of the screen would cut it off
// (a low screen), but never above the top of the screen.
void SetYOnScreen(tv::form::Control& panel, double y);
// The same, and higher still where the panel would reach down to lower's place on the screen: a menu opened
// low keeps its items clear of the notice panel, which comes and goes over the bottom of the screen.
void SetYClearOf(tv::form::Control& panel, double y, const tv::form::Control& lower);

// A menu panel opens beside its main-menu tile, overlapping the tile's right end.
inline void PlaceBeside(tv::form::Control& panel, const tv::form::Control& tile) {
  panel.SetX(tile.Width() - 20);
  SetYOnScreen(panel, tile.Y() - 40);
}

}  // namespace tv::dispatch
