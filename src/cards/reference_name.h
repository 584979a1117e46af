#pragma once
// A reference book's value by its key, as the card's labels and panels show it: the first row whose key
// field holds the code, letters compared without regard to case; the book's cursor does not move.

#include <optional>
#include <string>
#include <string_view>

#include "platform/memtable/memtable.h"

namespace tv::cards {

// None when the book is not loaded, lacks either field or has no such row.
std::optional<std::string> ReferenceName(MemTable& book, std::string_view key_field, const std::string& code,
                                         std::string_view name_field = "name");

}  // namespace tv::cards
