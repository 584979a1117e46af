#pragma once
// The most rows an .xls sheet holds: a document whose last row lies beyond it is refused before its
// template is opened, with a message that says how long it would be.

#include <optional>
#include <string>

namespace tv::worker {

inline constexpr int kXlsRowLimit = 65536;

// The operator's message for a document ending on `last_row`; nothing when it fits.
inline std::optional<std::string> SheetOverflow(long long last_row, const std::string& advice) {
  if (last_row <= kXlsRowLimit) return std::nullopt;
  return "1Документ не помещается на лист: " + std::to_string(last_row) + " строк, а на листе не более " +
         std::to_string(kXlsRowLimit) + ". " + advice;
}

}  // namespace tv::worker
