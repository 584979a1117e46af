#include "notify/month_stamps.h"

namespace tv::notify {

std::optional<std::string> StampFor(std::string_view data_o, StampSlot slot, std::string_view run_month,
                                    std::string_view previous_month) {
  const auto at = static_cast<size_t>(slot);
  std::array<std::string, 4> slots;
  if (data_o.empty()) {
    slots[at] = previous_month;
  } else {
    size_t n = 0;
    for (size_t start = 0; n < slots.size(); ++n) {
      const size_t comma = data_o.find(',', start);
      slots[n] = data_o.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  if (slots[at] == run_month) return std::nullopt;
  slots[at] = run_month;
  return slots[0] + "," + slots[1] + "," + slots[2] + "," + slots[3];
}

}  // namespace tv::notify
