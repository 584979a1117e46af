#pragma once
// Russian text is UTF-8 everywhere inside the program. Letter case, ordering and the Windows-1251 code
// page of the exchange files all go through these helpers, never through byte-wise toupper.

#include <string>
#include <string_view>
#include <vector>

namespace tv::text {

std::string ToLower(std::string_view utf8);
std::string ToUpper(std::string_view utf8);
// Equal without regard to letter case (Cyrillic included).
bool EqualNoCase(std::string_view a, std::string_view b);
// The one fold of every matcher of what an operator types (searches, selections, pick lists): lower case,
// and ё as е, since operators type е for ё ("Семенов" finds "Семёнов"). Keeps the number of characters.
std::string FoldForMatch(std::string_view utf8);

// Orders two texts the way a Russian reader expects (ё with е, letter case second); <0, 0, >0.
int Collate(std::string_view a, std::string_view b);

// Without the blanks (spaces, tabs, CR, LF) at both ends, or at the end only.
std::string_view Trim(std::string_view s);
std::string_view TrimRight(std::string_view s);

// Code points of a UTF-8 text; invalid bytes become U+FFFD.
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);
std::string Encode(char32_t c);
// The text as it is when it is valid UTF-8, else with each invalid byte made U+FFFD (as Decode reads it).
std::string ValidUtf8(std::string utf8);
// Number of characters (not bytes).
size_t Length(std::string_view utf8);
// Characters [start, start+count) of a UTF-8 text, counted in characters.
std::string Substr(std::string_view utf8, size_t start, size_t count = std::string::npos);

// The first `count` characters of a text quoted back to the operator, with "…" when there are more;
// invalid bytes and control characters shown as U+FFFD, so that a refusal never echoes a whole value.
inline constexpr size_t kQuotedCharacters = 40;
std::string Head(std::string_view utf8, size_t count = kQuotedCharacters);

// Windows-1251 at the edge of the files that are kept in it. Characters without a place in the code
// page become "?".
std::string ToCp1251(std::string_view utf8);
std::string FromCp1251(std::string_view bytes);

}  // namespace tv::text
