/*
 * Folds letter case for table comparisons: ASCII texts are lowered byte by byte, other texts go to
 * tv::text::FoldForMatch.
 */
#include "platform/memtable/case_fold.h"

#include <algorithm>

#include "platform/text/text.h"

namespace tv::memtable {

std::string FoldCase(std::string_view utf8) {
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) return tv::text::FoldForMatch(utf8);
  std::string out(utf8);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool HasNoLetters(std::string_view utf8) {
  return std::all_of(utf8.begin(), utf8.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Any byte of 0x80 or more fails the test, so a text with Cyrillic is never letter-free.
    return u < 0x80 && !((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'));
  });
}

}  // namespace tv::memtable
