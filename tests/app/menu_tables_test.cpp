// The menu tables: every focus code names one item, and a menu's panel holds every tile its table lays out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/form/image.h"
#include "program/main_form.h"
#include "program/menu_tiles.h"

namespace tv::program {
namespace {

// The include expands every MAIN_ITEM, ITEM and HANDOVER entry of all.inc to its code. After
// sorting, adjacent_find reaches the end only when no two codes are equal, so any code used twice
// across the tables fails.
TEST(MenuTables, EveryFocusCodeNamesOneItem) {
  std::vector<std::string> codes = {
#define MAIN_ITEM(constant, code, ...) code,
#define ITEM(constant, code, ...) code,
#define HANDOVER(constant, code, ...) code,
#include "program/menus/all.inc"
#undef MAIN_ITEM
#undef ITEM
#undef HANDOVER
  };
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
}

TEST(MenuTables, EveryTileSitsInsideItsPanel) {
  tv::form::EventLoop loop;
  TForm1 form{loop};
  for (tv::form::Control* c : form.Controls()) {
    auto* tile = dynamic_cast<tv::form::Image*>(c);
    // Only tile images are checked, and tiles placed straight on fon are skipped; each other tile
    // must lie within its parent's width and height, measured from the parent's origin.
    if (tile == nullptr || tile->Role() != tv::form::ImageRole::Tile || tile->Parent() == &form.fon) continue;
    const tv::form::Control& panel = *tile->Parent();
    EXPECT_GE(tile->X(), 0) << tile->Name();
    EXPECT_LE(tile->X() + tile->Width(), panel.Width()) << tile->Name();
    EXPECT_LE(tile->Y() + tile->Height(), panel.Height()) << tile->Name();
  }
}

TEST(MenuTiles, ThePanelGrowsForAnItemMore) {
  tv::form::Image panel{"panel"};
  panel.SetWidth(324);
  panel.SetHeight(412);
  MenuTiles one_column{panel, 12, 0};
  one_column.count = 9;
  one_column.Fit();
  // Trace: 40 + 9 × 46 + 4 = 458, more than the designed 412, so the panel grows. With 8 as the
  // third argument the width becomes 12 + 308 + 300 + 12 = 632.
  EXPECT_EQ(panel.Height(), 40 + 9 * 46 + 4);
  EXPECT_EQ(panel.Width(), 324);

  MenuTiles two_columns{panel, 12, 8};
  two_columns.count = 9;
  two_columns.Fit();
  EXPECT_EQ(panel.Width(), 12 + 308 + 300 + 12);
  // Never shrinks below its design.
  EXPECT_EQ(panel.Height(), 40 + 9 * 46 + 4);
}

}  // namespace
}  // namespace tv::program
