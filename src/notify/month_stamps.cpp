/*
 * Splits an account's stamps into four comma-separated slots, changes one slot and joins them
 * back, always as four slots. StampFor decides whether a notice is new for the month,
 * UnconfirmedStamps appends the mark to one slot, and HasUnconfirmed looks through all four.
 */
#include "notify/month_stamps.h"

namespace tv::notify {
namespace {

using Slots = std::array<std::string, 4>;

// Fields past the fourth are dropped and missing ones stay empty: "a,b" gives a, b and two empty
// slots; "a,b,c,d,e" gives a, b, c, d.
Slots SlotsOf(std::string_view data_o) {
  Slots slots;
  size_t n = 0;
  for (size_t start = 0; n < slots.size(); ++n) {
    const size_t comma = data_o.find(',', start);
    slots[n] = data_o.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return slots;
}

std::string Joined(const Slots& slots) { return slots[0] + "," + slots[1] + "," + slots[2] + "," + slots[3]; }

bool Unconfirmed(std::string_view slot, std::string_view month) {
  return slot.size() == month.size() + 1 && slot.starts_with(month) && slot.back() == kUnconfirmedMark;
}

}  // namespace

std::optional<std::string> StampFor(std::string_view data_o, StampSlot slot, std::string_view run_month,
                                    std::string_view previous_month) {
  const auto at = static_cast<size_t>(slot);
  Slots slots;
  // Only the target slot gets previous_month; the other three stay empty in the joined result.
  if (data_o.empty())
    slots[at] = previous_month;
  else
    slots = SlotsOf(data_o);
  if (slots[at] == run_month || Unconfirmed(slots[at], run_month)) return std::nullopt;
  slots[at] = run_month;
  return Joined(slots);
}

std::string UnconfirmedStamps(std::string_view stamps, StampSlot slot) {
  Slots slots = SlotsOf(stamps);
  slots[static_cast<size_t>(slot)] += kUnconfirmedMark;
  return Joined(slots);
}

bool HasUnconfirmed(std::string_view data_o, std::string_view run_month) {
  for (const std::string& slot : SlotsOf(data_o))
    if (Unconfirmed(slot, run_month)) return true;
  return false;
}

}  // namespace tv::notify
