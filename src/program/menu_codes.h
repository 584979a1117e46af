#pragma once
// The `focus` codes of the menu items and run commands, named after the item: menu::kDataErrors is "45".
// Generated from the menu tables (menus/all.inc).

namespace tv::program::menu {

#define MAIN_ITEM(constant, code, ...) inline constexpr char constant[] = code;
#define ITEM(constant, code, ...) inline constexpr char constant[] = code;
#define HANDOVER(constant, code, ...) inline constexpr char constant[] = code;
#include "program/menus/all.inc"
#undef MAIN_ITEM
#undef ITEM
#undef HANDOVER

}  // namespace tv::program::menu
