#include "program/main_form.h"

#include "program/menu_tiles.h"

namespace tv::program {

// Each control's design is built and adopted in a small function of its own: built inline, the hundreds of
// Design temporaries each took a slot of one stack frame of almost half a megabyte, which stayed resident
// for the rest of the run.
#define TV_ON_ITS_OWN_FRAME [&]() __attribute__((noinline))

TForm1::TForm1(tv::form::EventLoop& loop) : Form(loop) {
  using namespace tv::form;
#define CONTROL(kind, name, parent, ...) TV_ON_ITS_OWN_FRAME { Adopt(name, parent, Design() __VA_ARGS__); }();
#define MENU(name, panel, x, per_column) \
  {                                      \
    MenuTiles tiles{panel, x, per_column};
#define MAIN_MENU(panel) \
  {                      \
    MenuTiles tiles{panel, 0, 0, true};
#define ITEM(constant, code, tile, highlight, caption, job) \
  TV_ON_ITS_OWN_FRAME {                                      \
    Adopt(tile, tiles.panel, tiles.Tile(caption));           \
    Adopt(highlight, tile, tiles.Highlight());               \
  }();                                                       \
  ++tiles.count;
#define MAIN_ITEM(constant, code, tile, highlight, label, caption, ...) \
  TV_ON_ITS_OWN_FRAME {                                                 \
    Adopt(tile, tiles.panel, tiles.Tile(caption));                      \
    Adopt(highlight, tile, tiles.Highlight());                          \
    Adopt(label, tile, tiles.Caption(caption) __VA_ARGS__);             \
  }();                                                                  \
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

#undef TV_ON_ITS_OWN_FRAME

}  // namespace tv::program
