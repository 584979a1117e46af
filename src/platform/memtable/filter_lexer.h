#pragma once
// Tokens of the filter language: field names, quoted texts (a doubled quote stands for one quote),
// numbers, the comparison signs, parentheses and the words AND, OR, NOT, LIKE in any letter case.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tv::memtable {

enum class TokenKind { Name, Text, Number, Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
                       Minus, Open, Close, And, Or, Not, Like, End };

struct Token {
  TokenKind kind;
  std::string text;    // the name, or the text without its quotes, or the number as written
  std::size_t offset;  // byte offset in the filter text
};

// Throws FilterError for a character the language does not know or a quote that is never closed.
std::vector<Token> LexFilter(std::string_view text);

// Character position (from 1) of a byte offset, for messages.
std::size_t CharPosition(std::string_view text, std::size_t offset);

}  // namespace tv::memtable
