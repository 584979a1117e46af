#pragma once
// A list of texts with the selected item (ItemIndex, -1 for none), the item size and the item colours.
// OnItemColor (owner colour) decides the colour of one item; without it every item takes the font colour.
//
// Own editing: Up, Down, PageUp, PageDown, Home, End move the selection and are consumed.

#include <string>
#include <vector>

#include "platform/form/control.h"

namespace tv::form {

class ListBox : public Control {
 public:
  explicit ListBox(std::string name) : Control(std::move(name), Kind::ListBox) {}

  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  void AddItem(std::string text);
  void SetItems(std::vector<std::string> items);
  void Clear();
  int ItemIndex() const { return index_; }
  void SetItemIndex(int i);  // -1..Count()-1; scrolls the item into view
  // The selected item's text; empty when none is selected.
  std::string Selected() const;

  double ItemHeight() const { return item_height_; }
  void SetItemHeight(double h);
  double ItemWidth() const { return item_width_; }  // 0: as wide as the list
  void SetItemWidth(double w);
  int TopIndex() const { return top_index_; }
  void SetTopIndex(int i);
  int VisibleItemCount() const;

  std::function<Color(const ListBox& list, int index)> OnItemColor;
  Color ItemColor(int index) const;

  void EditKey(int& key, char32_t& ch, unsigned shift) override;
  void ApplyDesign(const Design& d) override;
  // ItemIndex, Count, Items[i], Selected.
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "ItemIndex"; }

 private:
  std::vector<std::string> items_;
  int index_ = -1;
  double item_height_ = 20;
  double item_width_ = 0;
  int top_index_ = 0;
};

}  // namespace tv::form
