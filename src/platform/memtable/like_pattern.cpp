#include "platform/memtable/like_pattern.h"

#include <unicode/utf8.h>

namespace tv::memtable {

namespace {

size_t NextChar(std::string_view s, size_t at) {
  auto i = static_cast<int32_t>(at);
  U8_FWD_1(reinterpret_cast<const uint8_t*>(s.data()), i, static_cast<int32_t>(s.size()));
  return static_cast<size_t>(i);
}

}  // namespace

LikePattern::LikePattern(std::string pattern) : pattern_(std::move(pattern)) {
  if (pattern_.find_first_of("_\\") != std::string::npos) return;
  const size_t first = pattern_.find_first_not_of('%');
  if (first == std::string::npos) {  // "" matches only "", nothing but "%" any text
    shape_ = pattern_.empty() ? Shape::Exact : Shape::Prefix;
    return;
  }
  const size_t last = pattern_.find_last_not_of('%');
  literal_ = pattern_.substr(first, last - first + 1);
  if (literal_.find('%') != std::string::npos) return;
  const bool lead = first > 0, trail = last + 1 < pattern_.size();
  shape_ = lead ? (trail ? Shape::Contains : Shape::Suffix) : (trail ? Shape::Prefix : Shape::Exact);
}

bool LikePattern::Matches(std::string_view text) const {
  switch (shape_) {
    case Shape::Exact: return text == literal_;
    case Shape::Prefix: return text.starts_with(literal_);
    case Shape::Suffix: return text.ends_with(literal_);
    case Shape::Contains: return text.find(literal_) != std::string_view::npos;
    case Shape::General: break;
  }
  return MatchesGeneral(text);
}

// Greedy match that returns to the last "%" on a mismatch; "\" takes the byte after it as itself. A
// literal byte never matches in the middle of a character, since UTF-8 lead and continuation bytes
// differ, so only "_" and the "%" restarts need to step by whole characters.
bool LikePattern::MatchesGeneral(std::string_view text) const {
  const std::string_view p = pattern_;
  size_t pi = 0, ti = 0;
  size_t star = std::string_view::npos, star_text = 0;
  while (ti < text.size()) {
    if (pi < p.size() && p[pi] == '%') {
      star = ++pi;
      star_text = ti;
    } else if (pi < p.size() && p[pi] == '_') {
      ++pi;
      ti = NextChar(text, ti);
    } else if (const size_t literal = pi + 1 < p.size() && p[pi] == '\\' ? pi + 1 : pi;
               literal < p.size() && p[literal] == text[ti]) {
      pi = literal + 1;
      ++ti;
    } else if (star != std::string_view::npos) {
      pi = star;
      star_text = NextChar(text, star_text);
      ti = star_text;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '%') ++pi;
  return pi == p.size();
}

}  // namespace tv::memtable
