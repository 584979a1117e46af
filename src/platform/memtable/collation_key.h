#pragma once
// Sort keys for the Russian order of tv::text::Collate: comparing two keys byte by byte gives the same
// answer as Collate on the texts, so an index computes each key once instead of collating on every
// comparison.

#include <string>
#include <string_view>

namespace tv::memtable {

std::string CollationKey(std::string_view utf8);

}  // namespace tv::memtable
