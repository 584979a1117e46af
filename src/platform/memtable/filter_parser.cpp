/*
 * Parses a filter text into a tree of FilterNode by recursive descent over LexFilter's tokens.
 * Precedence runs from OR, the lowest, through AND and NOT down to one comparison or a group in
 * brackets; chains of AND or OR build left-nested nodes. Each error throws FilterError with the
 * character position of the token at fault, and a blank text yields an expression with no root.
 */
#include "platform/memtable/filter_parser.h"

#include <charconv>
#include <vector>

#include "platform/memtable/filter_lexer.h"
#include "platform/memtable/memtable_error.h"

namespace tv::memtable {

namespace {

class Parser {
 public:
  Parser(std::string_view text, std::vector<Token> tokens) : text_(text), tokens_(std::move(tokens)) {}

  // After the whole condition the next token must be End, so something left over, such as a second
  // comparison without AND, fails.
  std::unique_ptr<FilterNode> Whole() {
    auto node = Or();
    if (Peek().kind != TokenKind::End) Fail(Peek(), "лишний текст после условия");
    return node;
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  const Token& Take() { return tokens_[pos_++]; }
  bool Accept(TokenKind kind) {
    if (Peek().kind != kind) return false;
    ++pos_;
    return true;
  }

  [[noreturn]] void Fail(const Token& at, const std::string& problem) const {
    // At End the message is prefixed as an unfinished condition, since what is wrong there is a
    // missing token.
    const std::string why = at.kind == TokenKind::End ? "условие не закончено: " + problem : problem;
    throw FilterError(std::string(text_), CharPosition(text_, at.offset), why);
  }

  static std::unique_ptr<FilterNode> Join(FilterNode::Kind kind, std::unique_ptr<FilterNode> l,
                                          std::unique_ptr<FilterNode> r) {
    auto node = std::make_unique<FilterNode>();
    node->kind = kind;
    node->left = std::move(l);
    node->right = std::move(r);
    return node;
  }

  std::unique_ptr<FilterNode> Or() {
    auto node = And();
    while (Accept(TokenKind::Or)) node = Join(FilterNode::Kind::Or, std::move(node), And());
    return node;
  }

  std::unique_ptr<FilterNode> And() {
    auto node = Not();
    while (Accept(TokenKind::And)) node = Join(FilterNode::Kind::And, std::move(node), Not());
    return node;
  }

  std::unique_ptr<FilterNode> Not() {
    // NOT binds tighter than AND: NOT a = 1 AND b = 2 negates only the first comparison; the child
    // goes in left.
    if (Accept(TokenKind::Not)) return Join(FilterNode::Kind::Not, Not(), nullptr);
    return Primary();
  }

  std::unique_ptr<FilterNode> Primary() {
    if (Peek().kind == TokenKind::Open) {
      const Token& open = Take();
      auto node = Or();
      // When the text ends before the closing bracket, the error points at the opening one.
      if (!Accept(TokenKind::Close)) Fail(Peek().kind == TokenKind::End ? open : Peek(), "ожидалась закрывающая скобка");
      return node;
    }
    return Comparison();
  }

  std::unique_ptr<FilterNode> Comparison() {
    auto node = std::make_unique<FilterNode>();
    node->a = Operand();
    // NOT here can only begin NOT LIKE; any other sign after it fails.
    const bool negated = Accept(TokenKind::Not);
    if (negated && Peek().kind != TokenKind::Like) Fail(Peek(), "после NOT ожидалось LIKE");
    const Token& sign = Take();
    switch (sign.kind) {
      case TokenKind::Like: node->kind = FilterNode::Kind::Like, node->negated = negated; break;
      case TokenKind::Equal: node->op = CompareOp::Equal; break;
      case TokenKind::NotEqual: node->op = CompareOp::NotEqual; break;
      case TokenKind::Less: node->op = CompareOp::Less; break;
      case TokenKind::Greater: node->op = CompareOp::Greater; break;
      case TokenKind::LessEqual: node->op = CompareOp::LessEqual; break;
      case TokenKind::GreaterEqual: node->op = CompareOp::GreaterEqual; break;
      default: --pos_, Fail(sign, "ожидался знак сравнения или LIKE");
    }
    node->b = Operand();
    return node;
  }

  FilterOperand Operand() {
    const Token& t = Take();
    FilterOperand op;
    op.offset = t.offset;
    switch (t.kind) {
      case TokenKind::Name: op.kind = FilterOperand::Kind::Field, op.text = t.text; return op;
      case TokenKind::Text: op.kind = FilterOperand::Kind::Text, op.text = t.text; return op;
      case TokenKind::Number: return Number(t, false);
      case TokenKind::Minus:
        // A minus gives a negative number only when a number follows; the operand keeps the
        // minus's offset, so errors for -5 point at the minus.
        if (Peek().kind == TokenKind::Number) {
          FilterOperand n = Number(Take(), true);
          n.offset = t.offset;
          return n;
        }
        Fail(Peek(), "после минуса ожидалось число");
      default: --pos_, Fail(t, "ожидалось имя поля, текст в кавычках или число");
    }
  }

  FilterOperand Number(const Token& t, bool negative) const {
    FilterOperand op;
    op.kind = FilterOperand::Kind::Number;
    op.offset = t.offset;
    op.text = negative ? "-" + t.text : t.text;
    // A leading point gets a zero, so .5 reads as 0.5.
    std::string digits = t.text.front() == '.' ? "0" + t.text : t.text;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), op.number);
    if (ec != std::errc() || end != digits.data() + digits.size()) Fail(t, "неверное число");
    if (negative) op.number = -op.number;
    return op;
  }

  std::string_view text_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
};

bool Blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

FilterExpr ParseFilter(std::string_view text) {
  FilterExpr expr;
  expr.text = std::string(text);
  // A blank or whitespace-only text skips lexing and leaves no root.
  if (Blank(text)) return expr;
  Parser parser(text, LexFilter(text));
  expr.root = parser.Whole();
  return expr;
}

}  // namespace tv::memtable
