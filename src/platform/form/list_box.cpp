/*
 * Keeps a list box's items, selection and scroll position consistent. Setters clamp the selection
 * to -1..Count()-1 and scroll the selected row into view through the shared row-navigation
 * helpers. EditKey maps navigation keys to a new selection.
 */
#include "platform/form/list_box.h"

#include <algorithm>
#include <cmath>

#include "platform/form/row_navigation.h"

namespace tv::form {

void ListBox::AddItem(std::string text) {
  items_.push_back(std::move(text));
  Changed();
}

void ListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Shrinking the list pulls the selection back. An empty list gives min(index, -1) = -1, so
  // nothing stays selected.
  index_ = std::min(index_, Count() - 1);
  top_index_ = 0;
  Changed();
}

void ListBox::Clear() { SetItems({}); }

void ListBox::SetItemIndex(int i) {
  Assign(index_, std::clamp(i, -1, Count() - 1));
  // Scrolls only as far as needed. With 5 rows visible from top 0, selecting row 7 makes the top
  // row 3.
  if (index_ >= 0) SetTopIndex(TopRowShowing(index_, top_index_, VisibleItemCount()));
}

std::string ListBox::Selected() const { return index_ >= 0 && index_ < Count() ? items_[index_] : std::string(); }

void ListBox::SetItemHeight(double h) { Assign(item_height_, std::max(1.0, h)); }
void ListBox::SetItemWidth(double w) { Assign(item_width_, std::max(0.0, w)); }
void ListBox::SetTopIndex(int i) { Assign(top_index_, std::clamp(i, 0, std::max(0, Count() - 1))); }

int ListBox::VisibleItemCount() const {
  // At least one row counts as visible even when the box is lower than one item.
  return std::max(1, static_cast<int>(std::floor(Height() / item_height_)));
}

Color ListBox::ItemColor(int index) const { return OnItemColor ? OnItemColor(*this, index) : FontColor(); }

void ListBox::EditKey(int& key, char32_t& ch, unsigned) {
  if (items_.empty()) return;
  // A page is one row fewer than the visible count, but never less than one.
  auto target = RowAfterKey(key, index_, Count(), std::max(1, VisibleItemCount() - 1));
  if (!target) return;
  SetItemIndex(*target);
  key = 0;
  ch = 0;
}

void ListBox::ApplyDesign(const Design& d) {
  Control::ApplyDesign(d);
  // Design items replace the list only when the design lists any.
  if (!d.items.empty()) items_ = d.items;
  if (d.row_height) item_height_ = *d.row_height;
}

std::optional<std::string> ListBox::Property(std::string_view prop) const {
  // "Items[i]" takes a single index; an index past the end gives nullopt.
  if (auto i = IndexedProperty(prop, "Items"); i && i->size() == 1) {
    if (i->front() >= Count()) return std::nullopt;
    return items_[i->front()];
  }
  if (prop == "ItemIndex") return std::to_string(index_);
  if (prop == "Count" || prop == "Items.Count") return std::to_string(Count());
  if (prop == "Selected" || prop == "Text") return Selected();
  return Control::Property(prop);
}

}  // namespace tv::form
