#pragma once
// Texts at the length a column allows, for the tests that print documents at their longest values.

#include <string>

#include "platform/text/text.h"

namespace tv::test {

// `phrase` repeated to exactly `length` letters, as a column of that length holds it at its longest (a
// blank at the very end becomes a letter, since the database keeps no trailing blank of a typed value).
inline std::string LongText(const std::string& phrase, size_t length) {
  std::u32string all;
  const std::u32string one = text::Decode(phrase);
  while (all.size() < length) all += one;
  std::u32string cut = all.substr(0, length);
  while (!cut.empty() && cut.back() == U' ') cut.back() = U'я';
  return text::Encode(cut);
}

}  // namespace tv::test
