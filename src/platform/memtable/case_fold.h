#pragma once
// The one letter-case folding of the in-memory tables: field names, case-insensitive filters and
// case-insensitive Locate all compare folded texts, so they agree with each other.

#include <string>
#include <string_view>

namespace tv::memtable {

// Lower case by the Russian rules (tv::text::ToLower). Plain ASCII, the bulk of ids, codes and field
// names, skips the ICU round trip; the result is the same.
std::string FoldCase(std::string_view utf8);

}  // namespace tv::memtable
