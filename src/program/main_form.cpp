#include "program/main_form.h"

#include "program/menu_tiles.h"

namespace tv::program {

TForm1::TForm1(tv::form::EventLoop& loop) : Form(loop) {
  using namespace tv::form;
#define CONTROL(kind, name, parent, ...) Adopt(name, parent, Design() __VA_ARGS__);
#define MENU(name, panel, x, per_column) \
  {                                      \
    MenuTiles tiles{panel, x, per_column};
#define MAIN_MENU(panel) \
  {                      \
    MenuTiles tiles{panel, 0, 0, true};
#define ITEM(constant, code, tile, highlight, caption, job) \
  Adopt(tile, tiles.panel, tiles.Tile(caption));             \
  Adopt(highlight, tile, tiles.Highlight());                 \
  ++tiles.count;
#define MAIN_ITEM(constant, code, tile, highlight, label, caption, ...) \
  Adopt(tile, tiles.panel, tiles.Tile(caption));                        \
  Adopt(highlight, tile, tiles.Highlight());                            \
  Adopt(label, tile, tiles.Caption(caption) __VA_ARGS__);               \
  ++tiles.count;
#define END_MENU \
  tiles.Fit();   \
  }
#include "program/design/all.inc"
#undef CONTROL
#undef MENU
#undef MAIN_MENU
#undef ITEM
#undef MAIN_ITEM
#undef END_MENU
}

}  // namespace tv::program
