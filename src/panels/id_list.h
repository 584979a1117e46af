#pragma once
// A list of account ids as the documents collect them: the ids in the order they were appended (an id may
// occur more than once), with the text form ", 12, 15, 112" beside them. Membership asks the set of whole
// ids, never the text, so "12" is no member of ", 112" and a list of any length stays exact.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tv::panels {

class IdList {
 public:
  void Append(std::string_view id);
  bool Contains(std::string_view id) const;
  void Clear();

  bool Empty() const { return ids_.empty(); }
  std::size_t Size() const { return ids_.size(); }
  // In the order appended, duplicates kept.
  const std::vector<std::string>& Ids() const { return ids_; }
  // Each id preceded by ", ".
  std::string Text() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::string> ids_;
  // Filled on the first membership test after appends: the selection pass itself only appends.
  mutable std::unordered_set<std::string, Hash, std::equal_to<>> set_;
  mutable std::size_t indexed_ = 0;
};

}  // namespace tv::panels
