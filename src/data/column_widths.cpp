/*
 * Loads the declared character widths of one table's text columns from the Firebird catalogue,
 * keyed by upper-case trimmed column name. Of upper-cases the asked name, so any letter case finds
 * it. TooLong and FieldTooLong compare the value's length in characters with that width and return
 * the refusal text only when it is exceeded.
 */
#include "data/column_widths.h"

#include "platform/text/text.h"

namespace tv::data {

ColumnWidths::ColumnWidths(sql::Query& query, const std::string& table) {
  // Unquoted names sit upper-case in the catalogue, and its CHAR name columns are blank-padded,
  // hence ToUpper on the table and trim on the field. Columns without a character length, i.e. not
  // text, are left out.
  const ResultSet rows = query.Select(
      {"select trim(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf "
       "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
       "where rf.RDB$RELATION_NAME = ? and f.RDB$CHARACTER_LENGTH is not null",
       {text::ToUpper(table)}});
  for (const auto& row : rows.rows) widths_[row[0].AsText()] = static_cast<int>(row[1].AsNumber().value_or(0));
}

std::optional<int> ColumnWidths::Of(const std::string& column) const {
  const auto it = widths_.find(text::ToUpper(column));
  if (it == widths_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> ColumnWidths::TooLong(const std::string& column, const std::string& caption,
                                                 const std::string& value) const {
  const std::optional<int> width = Of(column);
  // Counts characters, not bytes, so 50 Cyrillic letters fit a 50-wide column though UTF-8 spends
  // 100 bytes on them.
  if (!width || text::Length(value) <= static_cast<size_t>(*width)) return std::nullopt;
  return TooLongText(caption, *width);
}

namespace {

// "символов", or "символа" after 21, 31, ...: "длиннее 31 символа".
std::string CharactersWord(int n) { return n % 10 == 1 && n % 100 != 11 ? "символа" : "символов"; }

}  // namespace

std::optional<std::string> ColumnWidths::FieldTooLong(const std::string& column, const std::string& field,
                                                      const std::string& value) const {
  const std::optional<int> width = Of(column);
  if (!width || text::Length(value) <= static_cast<size_t>(*width)) return std::nullopt;
  return "Значение поля \"" + std::string(text::Trim(field)) + "\" длиннее " + std::to_string(*width) + " " +
         CharactersWord(*width) + ": \"" + text::Head(value) + "\"";
}

// The limit starts after the capital so either form can be prefixed. An empty caption gives "Не
// более 50 символов!", while "Наименование" gives "Наименование: не более 50 символов!".
std::string TooLongText(const std::string& caption, int width) {
  const std::string limit = "е более " + std::to_string(width) + " символов!";
  const std::string_view name = text::Trim(caption);
  return name.empty() ? "Н" + limit : std::string(name) + ": н" + limit;
}

}  // namespace tv::data
