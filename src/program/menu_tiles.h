#pragma once
// Where the menu tables (program/menus/all.inc) put their tiles: the design of an item's tile and highlight
// from the item's position in its menu. Submenu tiles are 300 x 40, one under the other 46 apart from
// (x, 40), a column of `per_column` items (0: one column), the next column 308 to the right; main-menu tiles
// are 300 x 90, 100 apart from (10, 104).

#include <string>

#include "platform/form/control.h"
#include "platform/form/design.h"

namespace tv::program {

// A main-menu tile's height as designed (the screen layout lowers it on a low screen).
inline constexpr double kMainTileHeight = 90;

struct MenuTiles {
  tv::form::Control& panel;
  double x = 0;
  int per_column = 0;  // 0: one column
  bool main = false;
  int count = 0;  // items placed so far

  tv::form::Design Tile(std::string caption) const;
  tv::form::Design Highlight() const;
  tv::form::Design Caption(std::string caption) const;  // main menu: the caption label
  // After the last item: the panel grows to hold every tile with its margin (submenus only).
  void Fit() const;
};

}  // namespace tv::program
