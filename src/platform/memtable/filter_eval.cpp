/*
 * Turns a parsed filter tree into a tree of evaluator nodes tied to one table's columns and the
 * filter options, so each row test only reads cells. Binder walks the FilterNode tree once,
 * resolving field names to column indexes and turning constants into the folded text or the number
 * their comparison needs, so unknown fields and non-numeric texts fail at binding, not per row.
 * And, Or and Not nodes combine their children with short-circuit logic; the leaves are
 * NumberCompare, TextCompare and LikeNode, each reading its sides through Side.
 */
#include "platform/memtable/filter_eval.h"

#include <optional>
#include <string>

#include "platform/memtable/case_fold.h"
#include "platform/memtable/filter_lexer.h"
#include "platform/memtable/like_pattern.h"
#include "platform/memtable/memtable_error.h"
#include "platform/text/text.h"

namespace tv::memtable {

namespace {

using Node = BoundFilter::Node;
using NodePtr = std::unique_ptr<Node>;

// One side of a comparison: a column, or a constant in the form the comparison needs.
struct Side {
  // Column index, or -1 when the side is a constant held in text or number.
  int col = -1;
  std::string text;
  std::optional<double> number;

  // A column side reads the cell through TextOf, folded when fold is set; a constant is returned
  // as stored, already folded by TextSide when the filter ignores case.
  std::string_view Text(const TableData& d, RowId id, bool fold) const {
    return col < 0 ? std::string_view(text) : d.TextOf(id, col, fold);
  }
  std::optional<double> Number(const TableData& d, RowId id) const { return col < 0 ? number : d.NumberOf(id, col); }
};

// Maps a three-way order (negative, zero, positive) to the operator's answer: order -1 holds for
// LessEqual and fails for Greater.
bool Holds(CompareOp op, int order) {
  switch (op) {
    case CompareOp::Equal: return order == 0;
    case CompareOp::NotEqual: return order != 0;
    case CompareOp::Less: return order < 0;
    case CompareOp::Greater: return order > 0;
    case CompareOp::LessEqual: return order <= 0;
    case CompareOp::GreaterEqual: return order >= 0;
  }
  return false;
}

// Used when the constant stands left of the field: 5 < Sum becomes Sum > 5; Equal and NotEqual are
// symmetric and pass through.
CompareOp Mirror(CompareOp op) {
  switch (op) {
    case CompareOp::Less: return CompareOp::Greater;
    case CompareOp::Greater: return CompareOp::Less;
    case CompareOp::LessEqual: return CompareOp::GreaterEqual;
    case CompareOp::GreaterEqual: return CompareOp::LessEqual;
    default: return op;
  }
}

struct AndNode : Node {
  NodePtr l, r;
  bool Eval(const TableData& d, RowId id) const override { return l->Eval(d, id) && r->Eval(d, id); }
};
struct OrNode : Node {
  NodePtr l, r;
  bool Eval(const TableData& d, RowId id) const override { return l->Eval(d, id) || r->Eval(d, id); }
};
struct NotNode : Node {
  NodePtr inner;
  bool Eval(const TableData& d, RowId id) const override { return !inner->Eval(d, id); }
};

struct NumberCompare : Node {
  Side a, b;
  CompareOp op;
  bool Eval(const TableData& d, RowId id) const override {
    const std::optional<double> x = a.Number(d, id), y = b.Number(d, id);
    // A side that reads as no number makes every operator false except NotEqual: a null Sum is
    // neither = 5 nor < 5, but is <> 5.
    if (!x || !y) return op == CompareOp::NotEqual;
    return Holds(op, *x < *y ? -1 : (*x > *y ? 1 : 0));
  }
};

struct TextCompare : Node {
  Side a, b;
  CompareOp op;
  bool fold = false;
  bool prefix = false;  // b is a constant whose trailing "*" was taken off
  bool Eval(const TableData& d, RowId id) const override {
    const std::string_view x = a.Text(d, id, fold), y = b.Text(d, id, fold);
    if (op == CompareOp::Equal || op == CompareOp::NotEqual) {
      // With prefix, 'Ива*' was bound as "Ива": Equal holds for any x starting with it and
      // NotEqual for any other; the ordering operators use the Russian collation.
      const bool same = prefix ? x.starts_with(y) : x == y;
      return same == (op == CompareOp::Equal);
    }
    return Holds(op, tv::text::Collate(x, y));
  }
};

struct LikeNode : Node {
  Side a;
  LikePattern pattern;
  bool fold = false;
  bool negated = false;
  LikeNode(Side side, std::string p, bool f, bool n) : a(std::move(side)), pattern(std::move(p)), fold(f), negated(n) {}
  // negated turns the match around for NOT LIKE.
  bool Eval(const TableData& d, RowId id) const override { return pattern.Matches(a.Text(d, id, fold)) != negated; }
};

class Binder {
 public:
  Binder(const FilterExpr& e, const TableData& d, FilterOptions o) : expr_(e), data_(d), options_(o) {}

  // Recursion follows the parse tree: And and Or use left and right, Not only left.
  NodePtr Bind(const FilterNode& n) const {
    switch (n.kind) {
      case FilterNode::Kind::And: {
        auto node = std::make_unique<AndNode>();
        node->l = Bind(*n.left);
        node->r = Bind(*n.right);
        return node;
      }
      case FilterNode::Kind::Or: {
        auto node = std::make_unique<OrNode>();
        node->l = Bind(*n.left);
        node->r = Bind(*n.right);
        return node;
      }
      case FilterNode::Kind::Not: {
        auto node = std::make_unique<NotNode>();
        node->inner = Bind(*n.left);
        return node;
      }
      case FilterNode::Kind::Like: return Like(n);
      case FilterNode::Kind::Compare: return Compare(n);
    }
    return nullptr;
  }

 private:
  [[noreturn]] void Fail(const FilterOperand& at, const std::string& problem) const {
    throw FilterError(expr_.text, CharPosition(expr_.text, at.offset), problem);
  }

  int Column(const FilterOperand& o) const {
    const int col = data_.ColumnIndex(o.text);
    if (col < 0) Fail(o, "в таблице нет поля " + o.text);
    return col;
  }

  bool Numeric(const FilterOperand& o) const {
    if (o.kind == FilterOperand::Kind::Number) return true;
    if (o.kind == FilterOperand::Kind::Text) return false;
    // A field counts as numeric when its column type is anything but Text; an unknown name fails
    // here.
    return data_.Columns()[static_cast<size_t>(Column(o))].type != FieldType::Text;
  }

  Side NumberSide(const FilterOperand& o) const {
    Side s;
    if (o.kind == FilterOperand::Kind::Field) {
      s.col = Column(o);
    } else if (o.kind == FilterOperand::Kind::Number) {
      s.number = o.number;
    } else {
      // A quoted text compared with a number must itself parse as a decimal: Sum = '12.5' binds,
      // Sum = 'abc' fails at binding.
      s.number = ParseDecimal(o.text);
      if (!s.number) Fail(o, "текст '" + o.text + "' сравнивается с числом, но сам не число");
    }
    return s;
  }

  Side TextSide(const FilterOperand& o) const {
    Side s;
    if (o.kind == FilterOperand::Kind::Field) s.col = Column(o);
    else s.text = options_.caseInsensitive ? FoldCase(o.text) : o.text;
    return s;
  }

  NodePtr Compare(const FilterNode& n) const {
    const FilterOperand* a = &n.a;
    const FilterOperand* b = &n.b;
    CompareOp op = n.op;
    // Puts the field on the left when only the right side is one, so the steps below can treat b
    // as the constant.
    if (a->kind != FilterOperand::Kind::Field && b->kind == FilterOperand::Kind::Field) {
      std::swap(a, b);
      op = Mirror(op);
    }
    // One numeric side makes the whole comparison numeric: a text field compared with 5 is read as
    // a number in each row.
    if (Numeric(*a) || Numeric(*b)) {
      auto node = std::make_unique<NumberCompare>();
      node->a = NumberSide(*a);
      node->b = NumberSide(*b);
      node->op = op;
      return node;
    }
    auto node = std::make_unique<TextCompare>();
    node->a = TextSide(*a);
    node->b = TextSide(*b);
    node->op = op;
    node->fold = options_.caseInsensitive;
    // The star rule applies only to a quoted text on the right and only for = and <>; Name < 'A*'
    // keeps its star.
    if (!options_.noPartialCompare && b->kind == FilterOperand::Kind::Text && node->b.text.ends_with('*') &&
        (op == CompareOp::Equal || op == CompareOp::NotEqual)) {
      node->b.text.pop_back();
      node->prefix = true;
    }
    // Open-tasks counts and searches for empty fields compare whole columns with "" or digits: read
    // the cells as stored rather than fold every distinct text of the column first.
    if (node->fold && node->a.col >= 0 && node->b.col < 0 && (op == CompareOp::Equal || op == CompareOp::NotEqual) &&
        HasNoLetters(node->b.text))
      node->fold = false;
    return node;
  }

  NodePtr Like(const FilterNode& n) const {
    if (n.b.kind == FilterOperand::Kind::Field) Fail(n.b, "образец LIKE должен быть текстом в кавычках");
    const std::string pattern = options_.caseInsensitive ? FoldCase(n.b.text) : n.b.text;
    Side a = TextSide(n.a);
    // "_" counts characters, and folding may change their number: only "%" patterns skip the folding.
    const bool fold = options_.caseInsensitive && !(HasNoLetters(pattern) && pattern.find('_') == std::string::npos);
    return std::make_unique<LikeNode>(std::move(a), pattern, fold, n.negated);
  }

  const FilterExpr& expr_;
  const TableData& data_;
  FilterOptions options_;
};

}  // namespace

BoundFilter BoundFilter::Bind(const FilterExpr& expr, const TableData& data, FilterOptions options) {
  BoundFilter f;
  // A blank filter has no root, so the result accepts every row.
  if (expr.root) f.root_ = Binder(expr, data, options).Bind(*expr.root);
  return f;
}

}  // namespace tv::memtable
