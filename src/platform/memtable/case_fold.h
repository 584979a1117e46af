#pragma once
// The one letter-case folding of the in-memory tables: field names, case-insensitive filters and
// case-insensitive Locate all compare folded texts, so they agree with each other.

#include <string>
#include <string_view>

namespace tv::memtable {

// Lower case by the Russian rules with ё as е (tv::text::FoldForMatch). Plain ASCII, the bulk of ids, codes and field
// names, skips the ICU round trip; the result is the same.
std::string FoldCase(std::string_view utf8);

// True for plain ASCII without letters: folding leaves such a text as it is and turns letters only into
// letters, so a folded cell equals it, starts with it or matches it as a "%" pattern exactly when the
// cell as stored does. Comparisons with such a constant skip the folding.
bool HasNoLetters(std::string_view utf8);

}  // namespace tv::memtable
