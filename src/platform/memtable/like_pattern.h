#pragma once
// LIKE of the filter language: "%" stands for any run of characters, "_" for exactly one character,
// "\%", "\_" and "\\" for the sign itself (so that a text typed by the operator is matched as written),
// everything else for itself; the pattern covers the whole text. Works on UTF-8, so "_" takes one
// Cyrillic letter, not one byte.

#include <string>
#include <string_view>

namespace tv::memtable {

class LikePattern {
 public:
  explicit LikePattern(std::string pattern);
  bool Matches(std::string_view text) const;

 private:
  enum class Shape { Exact, Prefix, Suffix, Contains, General };
  bool MatchesGeneral(std::string_view text) const;

  std::string pattern_;
  Shape shape_ = Shape::General;
  std::string literal_;  // the pattern without its edge "%" signs, for the simple shapes
};

}  // namespace tv::memtable
