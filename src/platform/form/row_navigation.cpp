/*
 * Keyboard row navigation without state: the row a key moves to, and the least scrolling that
 * keeps a row in view.
 */
#include "platform/form/row_navigation.h"

#include <algorithm>

#include "platform/form/keys.h"

namespace tv::form {

std::optional<int> RowAfterKey(int key, int current, int count, int page) {
  int target;
  switch (key) {
    case vk::Up: target = current - 1; break;
    case vk::Down: target = current + 1; break;
    case vk::PageUp: target = current - page; break;
    case vk::PageDown: target = current + page; break;
    case vk::Home: target = 0; break;
    case vk::End: target = count - 1; break;
    default: return std::nullopt;
  }
  // For an empty list count - 1 is -1, so the bound becomes 0 and the result is row 0.
  return std::clamp(target, 0, std::max(0, count - 1));
}

int TopRowShowing(int row, int top, int visible) {
  if (row < top) return row;
  // Example: row 9, top 2, 5 visible gives top 5, so row 9 is the last one shown.
  if (row >= top + visible) return row - visible + 1;
  return top;
}

}  // namespace tv::form
