#pragma once
// The receipt-blanks panel Image408 (service item "49"): the range of blank numbers to print, offered as
// the batch after the last one stored in conn.txt, and job 42 that prints it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tv::dispatch {

// The next batch after the last one (lines 3 and 4 of conn.txt): of the same size, starting at the last
// batch's upper number. nullopt when either line is empty or no whole number.
std::optional<std::pair<std::int64_t, std::int64_t>> NextBlankBatch(const std::string& first, const std::string& last);

}  // namespace tv::dispatch
