/*
 * Splits a filter text into tokens in one left-to-right pass, each carrying its byte offset so
 * errors can point at a character position. Quoted texts, numbers, names and signs are told apart
 * by their first byte; a word becomes a keyword after folding, so And and AND lex alike. The list
 * ends with an End token at the text's length.
 */
#include "platform/memtable/filter_lexer.h"

#include "platform/memtable/case_fold.h"
#include "platform/memtable/memtable_error.h"
#include "platform/text/text.h"

namespace tv::memtable {

namespace {

// Every byte from 0x80 up counts as a name character, so names may hold Cyrillic letters in UTF-8.
bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Fail(std::string_view text, std::size_t at, const std::string& problem) {
  throw FilterError(std::string(text), CharPosition(text, at), problem);
}

TokenKind WordKind(const std::string& word) {
  const std::string w = FoldCase(word);
  if (w == "and") return TokenKind::And;
  if (w == "or") return TokenKind::Or;
  if (w == "not") return TokenKind::Not;
  if (w == "like") return TokenKind::Like;
  return TokenKind::Name;
}

}  // namespace

// Counts the characters before the offset and adds one: in "Имя = 1" the "=" at byte 7 follows
// four characters and gets position 5.
std::size_t CharPosition(std::string_view text, std::size_t offset) {
  return tv::text::Length(text.substr(0, offset)) + 1;
}

std::vector<Token> LexFilter(std::string_view text) {
  std::vector<Token> out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    if (c == '\'') {
      std::string value;
      ++i;
      for (;;) {
        if (i >= n) Fail(text, start, "кавычка не закрыта");
        if (text[i] == '\'') {
          // Two quotes in a row inside a text add one quote and keep reading: 'it''s' gives it's.
          if (i + 1 < n && text[i + 1] == '\'') {
            value += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text[i++];
      }
      out.push_back({TokenKind::Text, std::move(value), start});
    } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(static_cast<unsigned char>(text[i + 1])))) {
      while (i < n && IsDigit(static_cast<unsigned char>(text[i]))) ++i;
      if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(static_cast<unsigned char>(text[i]))) ++i;
      }
      // A number followed straight by a letter, as in 12ab, fails instead of splitting into a
      // number and a name.
      if (i < n && IsNameStart(static_cast<unsigned char>(text[i]))) Fail(text, start, "неверное число");
      out.push_back({TokenKind::Number, std::string(text.substr(start, i - start)), start});
    } else if (IsNameStart(c)) {
      while (i < n && (IsNameStart(static_cast<unsigned char>(text[i])) || IsDigit(static_cast<unsigned char>(text[i]))))
        ++i;
      std::string word(text.substr(start, i - start));
      TokenKind kind = WordKind(word);
      out.push_back({kind, std::move(word), start});
    } else {
      auto next = [&](char x) { return i + 1 < n && text[i + 1] == x; };
      TokenKind kind;
      std::size_t len = 1;
      switch (c) {
        case '=': kind = TokenKind::Equal; break;
        case '<':
          // Two-byte signs are tried first: <> and <= before <, and >= before >.
          if (next('>')) kind = TokenKind::NotEqual, len = 2;
          else if (next('=')) kind = TokenKind::LessEqual, len = 2;
          else kind = TokenKind::Less;
          break;
        case '>':
          if (next('=')) kind = TokenKind::GreaterEqual, len = 2;
          else kind = TokenKind::Greater;
          break;
        // Minus is a token of its own; the parser joins it to the number after it.
        case '-': kind = TokenKind::Minus; break;
        case '(': kind = TokenKind::Open; break;
        case ')': kind = TokenKind::Close; break;
        default: Fail(text, start, "непонятный знак '" + std::string(1, static_cast<char>(c)) + "'");
      }
      out.push_back({kind, std::string(text.substr(start, len)), start});
      i += len;
    }
  }
  // End sits at the text's length, so an error about an unfinished filter points just past its
  // last character.
  out.push_back({TokenKind::End, {}, n});
  return out;
}

}  // namespace tv::memtable
