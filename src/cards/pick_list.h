#pragma once
// The pick lists of the reference fields (search panel, document panels, reassignment panel): a list box
// on a panel picture of its own that opens under a field with the matching names of a reference book,
// and one key handler shared by every list. The code in `listB` says which field the open list serves:
// Enter writes the chosen item into that field (a street item "Сосновка ул.Лесная" into the settlement
// and the street field) and moves the keyboard on; Esc goes back to the field. Either way every list
// panel is hidden.
//
//   PickLists& lists = InstallPickLists(program);   // once, with every list box of the form
//   lists.AddTarget({.code = "e16", .list = &form.ListBox5, .field = &form.Edit61, .then = ...});
//   lists.Open(form.ListBox5, form.Edit61, items, "e16", {10, 200});

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/program.h"

namespace tv::cards {

// Items for a name list: with an empty field every row's text (`all`), otherwise the names that contain
// the field text anywhere, without regard to letter case or ё and е.
std::vector<std::string> MatchingNames(const std::vector<std::string>& names, const std::vector<std::string>& all,
                                       std::string_view field);

// A street item: settlement name + " ул." + street name ("Сосновка ул.Лесная").
std::string StreetItem(std::string_view settlement, std::string_view street);
struct StreetParts {
  std::string settlement;
  std::string street;
};
// The parts of a street item: the settlement is the text up to the blank before the first "ул.", the
// street everything after it. An item without "ул." is all street.
StreetParts SplitStreetItem(std::string_view item);

// How high a list grows: 20 per item; past `limit` items it stays at `height`.
struct ListCap {
  int limit = 0;  // 0: no cap
  double height = 0;
};
// The street lists' cap.
inline constexpr ListCap kStreetCap{20, 400};

struct PickTarget {
  std::string code;                     // the code in listB
  std::function<bool()> applies;        // a further condition; empty: none
  tv::form::ListBox* list = nullptr;    // the list whose selected item is taken
  tv::form::Edit* field = nullptr;      // takes the item (the street part of a street item)
  tv::form::Edit* settlement = nullptr;  // street items: takes the settlement part
  std::function<void()> then;           // after Enter: where the keyboard goes
  bool consumes = true;                 // whether Enter is consumed
  tv::form::Edit* back = nullptr;       // Esc: the field that opened the list (default: field)
  bool select_back = true;              // Esc: its text selected
};

class PickLists {
 public:
  explicit PickLists(program::Program& p) : p_(p) {}
  PickLists(const PickLists&) = delete;
  PickLists& operator=(const PickLists&) = delete;

  // A list box with the panel picture it lies on.
  void AddList(tv::form::Image& panel, tv::form::ListBox& list);
  // Enter and Esc try the targets in the order added; every one whose code and condition hold acts.
  void AddTarget(PickTarget target);

  // Shows the items under the field: the list as wide as the field, items 5 narrower, in light cyan, the
  // first one selected, the keyboard on the list, listB := code. With no item nothing happens: false.
  bool Open(tv::form::ListBox& list, const tv::form::Edit& field, std::vector<std::string> items,
            const std::string& code, ListCap cap = {});

  // The shared key handler (Enter and Esc; the list's own editing moves the selection).
  void KeyDown(int& key);
  void HideAll();

 private:
  tv::form::Image* PanelOf(const tv::form::ListBox& list) const;
  void Pick(const PickTarget& t, int& key);
  void Back(const PickTarget& t, int& key);

  program::Program& p_;
  std::vector<std::pair<tv::form::Image*, tv::form::ListBox*>> lists_;
  std::vector<PickTarget> targets_;
};

// Makes the program's pick lists over every list box of the form; the lists' key handlers keep them.
PickLists& InstallPickLists(program::Program& p);

}  // namespace tv::cards
