/*
 * Resolves the requested column names into column indexes once, case-insensitively, and then reads
 * cells by record and list position through ViewAt. Text is copied only by Text and TextInto.
 * Numbers stored as text go through ReadDecimal, which names the field if it fails.
 */
#include "billing/row_reader.h"

#include <stdexcept>

#include "platform/text/text.h"

namespace tv::billing {

RowReader::RowReader(const MemTable& table, std::initializer_list<std::string_view> names) : table_(table) {
  const std::vector<Column> columns = table.Columns();
  for (std::string_view name : names) {
    int found = -1;
    // The loop stops at the first matching column, so if two columns match a name, the earlier one
    // is used.
    for (size_t c = 0; c < columns.size() && found < 0; ++c)
      if (text::EqualNoCase(columns[c].name, name)) found = static_cast<int>(c);
    if (found < 0) throw MemTableError("Таблица " + table.Name() + ": нет поля " + std::string(name));
    cols_.push_back(found);
    names_.emplace_back(name);
  }
}

std::string RowReader::Text(int rec, int f) const {
  std::string text;
  TextInto(rec, f, text);
  return text;
}

void RowReader::TextInto(int rec, int f, std::string& into) const {
  const ValueView v = table_.ViewAt(rec, cols_[static_cast<size_t>(f)]);
  if (v.IsText())
    into.assign(v.Text());
  else
    into = v.AsText();
}

std::string_view RowReader::TextView(int rec, int f, std::string& scratch) const {
  const ValueView v = table_.ViewAt(rec, cols_[static_cast<size_t>(f)]);
  // A text cell is viewed where it lies; any other value is formatted into scratch, so the
  // returned view lasts only as long as scratch does.
  if (v.IsText()) return v.Text();
  scratch = v.AsText();
  return scratch;
}

double RowReader::Number(int rec, int f) const {
  const ValueView v = table_.ViewAt(rec, cols_[static_cast<size_t>(f)]);
  if (v.IsNumber()) return v.IsFloat() ? v.Float() : static_cast<double>(v.Integer());
  // Null, empty and all-blank text (spaces and tabs) read as 0 instead of failing the parse.
  if (v.IsNull() || v.Text().find_first_not_of(" \t") == std::string_view::npos) return 0;
  return ReadDecimal(v.Text(), names_[static_cast<size_t>(f)]);
}

double ReadDecimal(std::string_view text, std::string_view field) {
  if (const std::optional<double> x = ParseDecimal(text)) return *x;
  throw std::runtime_error("\"" + std::string(text) + "\" не число (" + std::string(field) + ")");
}

}  // namespace tv::billing
