// LIKE patterns on their own: "%" at either end or both, "_" for one letter, runs that need to step back,
// signs taken literally after "\".

#include <gtest/gtest.h>

#include "platform/memtable/like_pattern.h"

namespace tv::memtable {
namespace {

// One LIKE check: the pattern, the text it is tried on, and whether the whole text must match it,
// since "ЛЕН%" rejects "УЛ. ЛЕНИНА".
struct LikeCase {
  const char* pattern;
  const char* text;
  bool matches;
};

// Parameterised over LikeCase, so each entry in the list below runs as its own test.
class Like : public ::testing::TestWithParam<LikeCase> {};

// A new LikePattern is built from the case's pattern each time; a failure prints the pattern and
// text joined by " ~ ".
TEST_P(Like, Matches) {
  EXPECT_EQ(LikePattern(GetParam().pattern).Matches(GetParam().text), GetParam().matches)
      << GetParam().pattern << " ~ " << GetParam().text;
}

// The C++ escapes halve the backslashes: "\\%%" is the pattern \%% (a literal percent, then any
// run), and "а\\\\б" matches one real backslash. "_" on "ё" matches and "__" does not, so "_"
// counts letters, not UTF-8 bytes. "%aab" against "aaab" needs the matcher to step back after a
// partial run.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Like,
    ::testing::Values(LikeCase{"", "", true}, LikeCase{"", "а", false}, LikeCase{"%", "", true},
                      LikeCase{"%%", "что угодно", true}, LikeCase{"ЛЕН%", "ЛЕНИНА", true},
                      LikeCase{"ЛЕН%", "УЛ. ЛЕНИНА", false}, LikeCase{"%НИНА", "ЛЕНИНА", true},
                      LikeCase{"%НИНА", "ЛЕНИНАА", false}, LikeCase{"%u3d%", "t1ru3dt2ru4d", true},
                      LikeCase{"%u3d%", "t1ru33d", false}, LikeCase{"%.%", "Петров П.П.", true},
                      LikeCase{"1", "12", false}, LikeCase{"1", "1", true}, LikeCase{"д_м", "дом", true},
                      LikeCase{"д_м", "доом", false}, LikeCase{"д_м", "дм", false}, LikeCase{"_", "ё", true},
                      LikeCase{"__", "ё", false}, LikeCase{"%_", "", false}, LikeCase{"%_", "я", true},
                      LikeCase{"а%б%в", "аXбYв", true}, LikeCase{"а%б%в", "аXвYб", false},
                      LikeCase{"%aab", "aaab", true}, LikeCase{"%ab%ab", "abxab", true},
                      LikeCase{"%ab%ab", "abab", true}, LikeCase{"%ab%ab", "ab", false},
                      LikeCase{"%03.2025%", "15.03.2025", true}, LikeCase{"100%", "100", true},
                      LikeCase{"о'Н%", "о'Нил", true}, LikeCase{"_%_", "ab", true}, LikeCase{"_%_", "a", false},
                      // A sign after a backslash is itself: an operator's "%", "_" or backslash matches only that sign.
                      LikeCase{"\\%%", "%скидка", true}, LikeCase{"\\%%", "скидка", false},
                      LikeCase{"100\\%%", "100% Вода", true}, LikeCase{"100\\%%", "1000 Вода", false},
                      LikeCase{"\\_%", "_x", true}, LikeCase{"\\_%", "ax", false},
                      LikeCase{"а\\\\б", "а\\б", true}, LikeCase{"а\\\\б", "аб", false},
                      LikeCase{"%\\%", "50%", true}, LikeCase{"%\\%", "50", false}));

}  // namespace
}  // namespace tv::memtable
