#include "platform/sql/row_blocks.h"

#include <ibase.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>

#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
#include "platform/sql/prepared_statement.h"

namespace tv::sql {

namespace {

// A block's text stays well below the engine's limit on a statement's length (64 KiB).
constexpr size_t kRowBlockTextLimit = 48 * 1024;
// Fewer rows go one by one: preparing one more block size costs more than a few rows save.
constexpr size_t kSmallestRowBlock = 16;

// Whether the text starts with one of the single-row writes a block can hold.
bool StartsAsWrite(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::string word;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
  return word == "insert" || word == "update" || word == "delete";
}

std::string RowParamName(size_t row, size_t param) {
  return "R" + std::to_string(row + 1) + "_" + std::to_string(param + 1);
}

size_t PowerOfTwoAtMost(size_t n) {
  size_t p = 1;
  while (p * 2 <= n) p *= 2;
  return p;
}

}  // namespace

bool RowBlocksPay(const Connection& connection) {
  return !DatabaseString::Parse(connection.Database()).Embedded();
}

RowBlocks::RowBlocks(Connection& connection, size_t rows_per_block)
    : connection_(connection), rows_per_block_(PowerOfTwoAtMost(std::max<size_t>(rows_per_block, 1))) {}

std::string RowBlocks::CharacterSetName(short id, int& bytes_per_character) {
  auto known = character_sets_.find(id);
  if (known == character_sets_.end()) {
    Query q("RowBlocks", connection_);
    const ResultSet rs = q.Select({"select trim(rdb$character_set_name), rdb$bytes_per_character "
                                   "from rdb$character_sets where rdb$character_set_id = ?",
                                   {static_cast<std::int64_t>(id)}});
    CharacterSet set;
    if (!rs.rows.empty()) {
      set.name = rs.rows[0].at(0).AsText();
      set.bytes = std::max(1, static_cast<int>(rs.rows[0].at(1).AsNumber().value_or(1)));
    }
    known = character_sets_.emplace(id, std::move(set)).first;
  }
  bytes_per_character = known->second.bytes;
  return known->second.name;
}

RowBlocks::Shape RowBlocks::Describe(const std::string& text) {
  Shape shape;
  if (!StartsAsWrite(text)) return shape;
  std::vector<PreparedStatement::ParamType> types;
  {
    std::lock_guard lock(connection_.Mutex());
    try {
      const std::shared_ptr<PreparedStatement> st = connection_.Prepare(text);
      const int kind = st->Kind();
      if (kind != isc_info_sql_stmt_insert && kind != isc_info_sql_stmt_update && kind != isc_info_sql_stmt_delete)
        return shape;
      if (!st->Columns().empty()) return shape;  // RETURNING: its row would be lost in a block
      for (size_t i = 0; i < st->ParamCount(); ++i) types.push_back(st->ParamTypeOf(i));
    } catch (const DbError&) {
      throw;
    } catch (const std::exception& e) {
      connection_.Raise(e);
    }
  }
  shape.pieces = SplitAtPlaceholders(text);
  // A statement without parameters is the same work each time: nothing to gain from a block of it.
  if (types.empty() || shape.pieces.size() != types.size() + 1) return shape;
  for (const PreparedStatement::ParamType& t : types) {
    const int digits = t.type == SQL_SHORT ? 4 : t.type == SQL_LONG ? 9 : 18;
    std::string declared;
    switch (t.type) {
      case SQL_TEXT:
      case SQL_VARYING: {
        int bytes = 1;
        const std::string set = CharacterSetName(static_cast<short>(t.subtype & 0xFF), bytes);
        const int characters = t.length / bytes;
        if (set.empty() || characters < 1) return shape;
        declared = std::string(t.type == SQL_TEXT ? "CHAR(" : "VARCHAR(") + std::to_string(characters) +
                   ") CHARACTER SET " + set;
        break;
      }
      case SQL_SHORT:
      case SQL_LONG:
      case SQL_INT64:
        if (t.scale < 0)
          declared = "NUMERIC(" + std::to_string(digits) + "," + std::to_string(-t.scale) + ")";
        else
          declared = t.type == SQL_SHORT ? "SMALLINT" : t.type == SQL_LONG ? "INTEGER" : "BIGINT";
        break;
      case SQL_FLOAT: declared = "FLOAT"; break;
      case SQL_DOUBLE:
      case SQL_D_FLOAT: declared = "DOUBLE PRECISION"; break;
      case SQL_TYPE_DATE: declared = "DATE"; break;
      case SQL_TYPE_TIME: declared = "TIME"; break;
      case SQL_TIMESTAMP: declared = "TIMESTAMP"; break;
      case SQL_BOOLEAN: declared = "BOOLEAN"; break;
      default: return shape;  // blobs, arrays: each runs on its own
    }
    shape.declarations.push_back(std::move(declared));
  }
  shape.params = types.size();
  // What one row adds to a block's text: its declarations and its statement.
  size_t row_bytes = text.size() + 8;
  for (size_t i = 0; i < types.size(); ++i)
    row_bytes += shape.declarations[i].size() + 2 * RowParamName(rows_per_block_, i).size() + 8;
  const size_t fit = std::min(rows_per_block_, kRowBlockTextLimit / row_bytes);
  if (fit < kSmallestRowBlock) return shape;
  // The engine limits what one statement holds (256 table references among them): the largest block it
  // accepts is found by preparing it, halving the rows until it prepares. Nothing runs meanwhile.
  for (shape.rows = PowerOfTwoAtMost(fit); shape.rows >= kSmallestRowBlock; shape.rows /= 2) {
    std::lock_guard lock(connection_.Mutex());
    try {
      connection_.Prepare(BlockText(shape, shape.rows));
      shape.blocks = true;
      return shape;
    } catch (const std::exception&) {
      shape.texts.clear();
    }
  }
  return shape;
}

RowBlocks::Shape& RowBlocks::ShapeOf(const std::string& text) {
  if (auto it = shapes_.find(text); it != shapes_.end()) return it->second;
  return shapes_.emplace(text, Describe(text)).first->second;
}

const std::string& RowBlocks::BlockText(Shape& shape, size_t rows) {
  std::string& text = shape.texts[rows];
  if (!text.empty()) return text;
  text = "EXECUTE BLOCK (";
  for (size_t r = 0; r < rows; ++r)
    for (size_t i = 0; i < shape.params; ++i) {
      if (r || i) text += ", ";
      text += RowParamName(r, i) + " " + shape.declarations[i] + " = ?";
    }
  text += ") AS BEGIN\n";
  for (size_t r = 0; r < rows; ++r) {
    text += shape.pieces[0];
    for (size_t i = 0; i < shape.params; ++i) text += ":" + RowParamName(r, i) + shape.pieces[i + 1];
    text += ";\n";
  }
  text += "END";
  return text;
}

void RowBlocks::Run(const Statement& statement) {
  if (rows_ && statement.text != text_) Flush();
  Shape& shape = ShapeOf(statement.text);
  if (!shape.blocks || statement.params.size() != shape.params) {
    Flush();
    sql::Run(connection_, statement);  // on its own, with the single statement's own checks
    return;
  }
  if (!rows_) {
    text_ = statement.text;
    shape_ = &shape;
  }
  params_.insert(params_.end(), statement.params.begin(), statement.params.end());
  if (++rows_ == shape.rows) Send(0, rows_);
}

void RowBlocks::Send(size_t first, size_t rows) {
  Shape& shape = *shape_;
  const auto from = params_.begin() + static_cast<std::ptrdiff_t>(first * shape.params);
  block_.params.assign(from, from + static_cast<std::ptrdiff_t>(rows * shape.params));
  block_.text = rows == 1 ? text_ : BlockText(shape, rows);
  if (first + rows == rows_) Drop();  // the last of the waiting rows: nothing waits once it is sent
  sql::Run(connection_, block_);
}

void RowBlocks::Flush() {
  if (!rows_) return;
  // The rest in blocks of falling powers of two, the last few rows one by one: a text needs a handful of
  // block sizes, not one for every count.
  const size_t total = rows_;
  size_t first = 0;
  try {
    while (first < total) {
      const size_t left = total - first;
      const size_t rows = left >= kSmallestRowBlock ? PowerOfTwoAtMost(left) : 1;
      Send(first, rows);
      first += rows;
    }
  } catch (...) {
    Drop();
    throw;
  }
}

void RowBlocks::Drop() {
  params_.clear();
  rows_ = 0;
}

}  // namespace tv::sql
