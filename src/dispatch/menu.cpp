#include "dispatch/menu.h"

namespace tv::dispatch {

int Menu::IndexOf(std::string_view code) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].code == code) return static_cast<int>(i);
  return -1;
}

bool Menu::CanStep(int direction) const {
  const int from = IndexOf(focus_.Get());
  if (from < 0) return false;
  const int to = from + direction;
  return to >= 0 && to < static_cast<int>(items_.size());
}

void Menu::Step(int direction) {
  const int from = IndexOf(focus_.Get());
  const int to = from + direction;
  if (from < 0 || to < 0 || to >= static_cast<int>(items_.size())) return;
  Move(items_[from].code, items_[to].code);
}

void Menu::Move(std::string_view from, std::string_view to) {
  const int a = IndexOf(from);
  const int b = IndexOf(to);
  if (a < 0 || b < 0) return;
  // Only from the item itself: when the worker has just marked `focus` busy, the mark must stay, or its
  // removal at the job's end would cut the new code.
  bool moved = false;
  focus_.Update([&](std::string& focus) {
    if (focus != from) return;
    focus = items_[b].code;
    moved = true;
  });
  if (!moved) return;
  items_[a].highlight->Hide();
  items_[b].highlight->Show();
}

void Menu::ShowOnly(int index) {
  for (size_t i = 0; i < items_.size(); ++i) items_[i].highlight->SetVisible(static_cast<int>(i) == index);
}

void Menu::HideAll() { ShowOnly(-1); }

}  // namespace tv::dispatch
