#pragma once
// The receipt-blanks panel Image408 (service item "49"): the range of blank numbers to print, offered as
// the batch after the last one stored in conn.txt, and job 42 that prints it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tv::dispatch {

inline constexpr const char* kBlanksJob = "42";

// The numbers the blanks job prints, taken from the panel when it is handed over: pairs from `first` on
// while the pair's first number is below `last`.
struct BlankRange {
  std::int64_t first = 0, last = 0;
};

// The panel's two texts (empty reads as 0) as a range; none unless both are whole numbers from 0 and the
// first is not above the last. `refusal` gets the reason.
std::optional<BlankRange> ReadBlankRange(const std::string& first, const std::string& last, std::string& refusal);

// The next batch after the last one (lines 3 and 4 of conn.txt): of the same size, starting at the last
// batch's upper number. nullopt when either line is empty or no whole number.
std::optional<std::pair<std::int64_t, std::int64_t>> NextBlankBatch(const std::string& first, const std::string& last);

}  // namespace tv::dispatch
