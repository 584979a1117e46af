#pragma once
// Finds the users-list row whose stored password is the typed one, without regard to letter case. A
// stored value is either a hash (password_hash.h) or a legacy clear password. The rows are tested on
// every processor at once, because each hash costs a slow verify; the answer is still the first matching
// row in the list's order, as when they are tested one by one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::data {

// stored: the pas column in table order (nullopt for null, which matches nothing). workers: threads to
// use, 0 for one per processor. The index of the first matching row, or nullopt.
std::optional<size_t> FirstMatchingPassword(std::string_view typed,
                                            const std::vector<std::optional<std::string>>& stored,
                                            unsigned workers = 0);

// One stored value against the typed text.
bool StoredPasswordMatches(std::string_view typed, const std::string& stored);

}  // namespace tv::data
