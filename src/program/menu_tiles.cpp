/*
 * Computes the designs of a menu item's tile, highlight and caption from its index in the menu,
 * then grows a submenu's panel to hold the tiles.
 */
#include "program/menu_tiles.h"

#include <algorithm>

namespace tv::program {
namespace {

constexpr double kTileWidth = 300;
constexpr double kTileHeight = 40;
constexpr double kTileStep = 46;
constexpr double kColumnStep = 308;
constexpr double kFirstTileY = 40;
constexpr double kMainTileStep = 100;
constexpr double kMainX = 10;
constexpr double kMainY = 104;
constexpr double kPanelMargin = 4;   // below the last tile
constexpr double kSideMargin = 12;   // right of the last column

}  // namespace

tv::form::Design MenuTiles::Tile(std::string caption) const {
  using tv::form::Design;
  // A main-menu tile gets no caption on its image; its caption is the separate label that Caption
  // designs.
  if (main) {
    return Design()
        .Role(tv::form::ImageRole::Tile)
        .At(kMainX, kMainY + count * kMainTileStep)
        .Size(kTileWidth, kMainTileHeight);
  }
  // Items fill a column from the top, then move one column to the right. With per_column 5, count
  // 6 gives column 1 and row 1, so the tile sits at x + 308 and y 40 + 46 = 86.
  const int column = per_column > 0 ? count / per_column : 0;
  const int row = per_column > 0 ? count % per_column : count;
  return Design()
      .Role(tv::form::ImageRole::Tile)
      .Caption(std::move(caption))
      .At(x + column * kColumnStep, kFirstTileY + row * kTileStep)
      .Size(kTileWidth, kTileHeight)
      .FontSize(16);
}

tv::form::Design MenuTiles::Highlight() const {
  tv::form::Design d;
  d.Role(tv::form::ImageRole::Highlight).Size(kTileWidth, main ? kMainTileHeight : kTileHeight).Opacity(0.5);
  // The main menu starts on its first item; submenus highlight theirs when they open.
  if (!main || count > 0) d.Hidden();
  return d;
}

tv::form::Design MenuTiles::Caption(std::string caption) const {
  return tv::form::Design()
      .Size(kTileWidth, kMainTileHeight)
      .FontSize(22)
      .Bold()
      .Align(tv::form::TextAlign::Center)
      .Text(std::move(caption));
}

void MenuTiles::Fit() const {
  // Main menus and menus without items keep the panel at its designed size.
  if (main || count == 0) return;
  const int rows = per_column > 0 ? std::min(count, per_column) : count;
  const int columns = per_column > 0 ? (count + per_column - 1) / per_column : 1;
  // The panel only grows. With 7 items at 5 per column there are 5 rows and 2 columns, so the
  // height is at least 40 + 5*46 + 4 = 274 and the width at least x + 308 + 300 + 12.
  panel.SetHeight(std::max(panel.Height(), kFirstTileY + rows * kTileStep + kPanelMargin));
  panel.SetWidth(std::max(panel.Width(), x + (columns - 1) * kColumnStep + kTileWidth + kSideMargin));
}

}  // namespace tv::program
