#pragma once
// A menu of the main screen: items top to bottom, each a code of `focus` and its highlight picture, of which
// only the current item's is shown. Moving hides the old highlight, shows the new one and sets `focus`; there
// is no wrap-around at either end.

#include <string>
#include <string_view>
#include <vector>

#include "platform/form/image.h"
#include "platform/form/shared_string.h"

namespace tv::dispatch {

struct MenuItem {
  std::string code;
  tv::form::Image* highlight;
};

class Menu {
 public:
  Menu(tv::form::SharedString& focus, std::vector<MenuItem> items) : focus_(focus), items_(std::move(items)) {}

  const std::vector<MenuItem>& Items() const { return items_; }
  // The position of an item's code, or -1.
  int IndexOf(std::string_view code) const;
  bool Holds(std::string_view code) const { return IndexOf(code) >= 0; }
  // Whether `focus` is one of the items and a step by `direction` (+1 down, -1 up) stays inside the menu.
  bool CanStep(int direction) const;
  // One step from the item in `focus`; nothing at either end or when `focus` is no item of the menu.
  void Step(int direction);
  // From the item `from` to the item `to`, while `focus` still holds `from`.
  void Move(std::string_view from, std::string_view to);
  // Shows the highlight of the item at index and hides every other one; `focus` is left alone.
  void ShowOnly(int index);
  void HideAll();

 private:
  tv::form::SharedString& focus_;
  std::vector<MenuItem> items_;
};

}  // namespace tv::dispatch
