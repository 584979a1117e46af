/*
 * Builds the pick lists that drop under a reference field: text helpers for matching names and for
 * street items, and a PickLists object that pairs list boxes with their panel pictures and holds
 * targets keyed by the code written into listB. Open sizes the list, places its panel under the
 * field and records the code. KeyDown, installed on the list boxes, reads that code back, lets
 * each matching target act on Enter or Esc, then hides every panel. InstallPickLists keeps the
 * object alive only through the shared_ptr copies its key handlers capture.
 */
#include "cards/pick_list.h"

#include <algorithm>
#include <memory>

#include "platform/form/font_metrics.h"
#include "platform/form/keys.h"
#include "platform/text/text.h"

namespace tv::cards {
namespace vk = tv::form::vk;

namespace {

constexpr double kPickItemHeight = 20;
constexpr double kItemInset = 5;
constexpr std::string_view kStreetMark = "ул.";

}  // namespace

std::vector<std::string> MatchingNames(const std::vector<std::string>& names, const std::vector<std::string>& all,
                                       std::string_view field) {
  // An empty field returns `all` rather than `names`, so the caller can show whole row texts when
  // nothing is typed.
  if (field.empty()) return all;
  const std::string wanted = text::FoldForMatch(field);
  std::vector<std::string> found;
  for (const std::string& name : names)
    if (text::FoldForMatch(name).find(wanted) != std::string::npos) found.push_back(name);
  return found;
}

std::string StreetItem(std::string_view settlement, std::string_view street) {
  // No blank follows the mark, which is why SplitStreetItem takes everything after the mark as the
  // street.
  return std::string(settlement) + " " + std::string(kStreetMark) + std::string(street);
}

StreetParts SplitStreetItem(std::string_view item) {
  const size_t mark = item.find(kStreetMark);
  // Without the mark the settlement is empty, and the whole item goes to the street field.
  if (mark == std::string_view::npos) return {{}, std::string(item)};
  std::string_view settlement = item.substr(0, mark);
  if (!settlement.empty()) settlement.remove_suffix(1);  // the blank before "ул."
  // find and size count bytes, so the offset skips the mark's UTF-8 bytes whatever its letters
  // are.
  return {std::string(settlement), std::string(item.substr(mark + kStreetMark.size()))};
}

void PickLists::AddList(tv::form::Image& panel, tv::form::ListBox& list) { lists_.emplace_back(&panel, &list); }

void PickLists::AddTarget(PickTarget target) {
  // Esc always needs a field to return to, so a target without `back` returns to the field it
  // fills.
  if (!target.back) target.back = target.field;
  targets_.push_back(std::move(target));
}

tv::form::Image* PickLists::PanelOf(const tv::form::ListBox& list) const {
  // A list added without a panel gives null here, and Open then sizes only the list box.
  for (const auto& [panel, box] : lists_)
    if (box == &list) return panel;
  return nullptr;
}

bool PickLists::Open(tv::form::ListBox& list, const tv::form::Edit& field, std::vector<std::string> items,
                     const std::string& code, ListCap cap) {
  // Nothing is shown and listB keeps its old code, so the keyboard stays on the field.
  if (items.empty()) return false;
  tv::form::Image* panel = PanelOf(list);
  const int count = static_cast<int>(items.size());
  double height = kPickItemHeight * count;
  // With cap {10, 200}: 7 items give 140, 10 give 200, and 12 items give 240, which the cap cuts
  // to 200.
  if (cap.limit > 0 && count > cap.limit) height = cap.height;
  // As wide as its field, or wider where an item would otherwise be cut (norms with their long names).
  double width = field.Width();
  for (const std::string& item : items) {
    // The widest item's text, its margins on both sides, the item inset and 4 more; narrower items
    // leave the field's width.
    width = std::max(width, tv::form::TextWidth(list, item) + 2 * tv::form::kTextMargin + kItemInset + 4);
  }
  list.SetItems(std::move(items));
  list.SetFontColor(tv::form::colors::LightCyan);
  list.SetItemHeight(kPickItemHeight);
  list.SetItemWidth(width - kItemInset);
  if (panel) {
    // Directly under the field, in the coordinates of the panel's parent.
    const tv::form::Control* parent = panel->Parent();
    // With no parent, the field's absolute coordinates are used as they are.
    const double px = parent ? parent->AbsoluteX() : 0;
    const double py = parent ? parent->AbsoluteY() : 0;
    panel->SetPosition(field.AbsoluteX() - px, field.AbsoluteY() + field.Height() - py);
    panel->SetSize(width, height);
    panel->Show();
  }
  list.SetSize(width, height);
  list.SetItemIndex(0);
  list.SetFocus();
  // KeyDown later matches targets by this code.
  p_.g.listB = code;
  return true;
}

void PickLists::HideAll() {
  for (const auto& [panel, list] : lists_) panel->Hide();
}

void PickLists::Pick(const PickTarget& t, int& key) {
  // A target with no list writes an empty text into its field.
  const std::string item = t.list ? t.list->Selected() : std::string();
  if (t.settlement) {
    const StreetParts parts = SplitStreetItem(item);
    t.field->SetText(parts.street);
    t.settlement->SetText(parts.settlement);
  } else if (t.field) {
    t.field->SetText(item);
  }
  if (t.then) t.then();
  // A key of 0 tells the list box that the key was handled.
  if (t.consumes) key = 0;
}

void PickLists::Back(const PickTarget& t, int& key) {
  if (t.back) {
    t.back->SetFocus();
    if (t.select_back) t.back->SelectAll();
  }
  // Esc is consumed whether or not a field takes the focus back.
  key = 0;
}

void PickLists::KeyDown(int& key) {
  // Other keys are left to the list box's own handling.
  if (key != vk::Enter && key != vk::Esc) return;
  const bool enter = key == vk::Enter;
  // A copy, so a target's `then` that opens another list and rewrites listB does not change which
  // targets this loop matches.
  const std::string code = p_.g.listB;
  for (const PickTarget& t : targets_) {
    if (t.code != code || (t.applies && !t.applies())) continue;
    // Each target gets its own copy of the key, so one that consumes Enter does not stop later
    // targets from acting; any one that zeroes it zeroes the caller's key.
    int seen = enter ? vk::Enter : vk::Esc;
    enter ? Pick(t, seen) : Back(t, seen);
    if (seen == 0) key = 0;
  }
  // Every panel is hidden, even when no target matched.
  HideAll();
}

PickLists& InstallPickLists(program::Program& p) {
  auto lists = std::make_shared<PickLists>(p);
  auto& f = p.form;
  lists->AddList(f.Iml, f.ListBox5);
  lists->AddList(f.Image208, f.ListBox6);
  for (tv::form::ListBox* box : {&f.ListBox5, &f.ListBox6})
    box->OnKeyDown = [lists](tv::form::Control&, int& key, char32_t&, unsigned) { lists->KeyDown(key); };
  return *lists;
}

}  // namespace tv::cards
