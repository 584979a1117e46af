#pragma once
// The menus of the main screen with their items and highlight pictures, built once over the form.

#include "program/program.h"
#include "dispatch/menu.h"

namespace tv::dispatch {

struct ScreenMenus {
  explicit ScreenMenus(program::Program& program);

  Menu main;      // "1" to "5": КАРТОТЕКА, ФИЗ. ЛИЦА, ЮР. ЛИЦА, СЕРВИС, НАСТРОЙКИ
  Menu service;   // "41" to "47", "49"
  Menu settings;  // "51" to "58"
  Menu legal;     // "311" to "318"
  Menu individual;  // "211" to "218", then the right column "2101" to "2108"
  Menu exchange;    // "531" to "539"
};

// Items in each column of the individuals' document menu; the right column's item k sits beside the left
// column's item k.
inline constexpr int kIndividualColumn = 8;

// A menu panel opens beside its main-menu tile, overlapping the tile's right end.
inline void PlaceBeside(tv::form::Control& panel, const tv::form::Control& tile) {
  panel.SetX(tile.Width() - 20);
  panel.SetY(tile.Y() - 40);
}

}  // namespace tv::dispatch
