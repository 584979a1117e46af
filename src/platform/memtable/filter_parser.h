#pragma once
// The filter language read into a tree: comparisons (=, <>, <, >, <=, >=) and LIKE between field names,
// quoted texts and numbers, joined by NOT, AND and OR (AND binds tighter than OR), with parentheses.
// An empty text is an expression that accepts every row.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tv::memtable {

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

struct FilterOperand {
  enum class Kind { Field, Text, Number };
  Kind kind = Kind::Text;
  std::string text;  // field name, text constant, or the number as written
  double number = 0;
  std::size_t offset = 0;  // byte offset in the filter text, for messages
};

struct FilterNode {
  enum class Kind { And, Or, Not, Compare, Like };
  Kind kind = Kind::Compare;
  std::unique_ptr<FilterNode> left, right;  // And, Or: both; Not: left
  CompareOp op = CompareOp::Equal;          // Compare
  bool negated = false;                     // Like written as NOT LIKE
  FilterOperand a, b;                       // Compare, Like
};

struct FilterExpr {
  std::string text;
  std::shared_ptr<const FilterNode> root;  // none: every row passes
};

// Throws FilterError naming the text and the character position where it stops making sense.
FilterExpr ParseFilter(std::string_view text);

}  // namespace tv::memtable
