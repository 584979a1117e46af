#pragma once
// How many characters each text column of a table holds, as the database declares it, so that a field
// longer than its column is refused in words before the statement runs.
//
//   const data::ColumnWidths widths(p.db.PassTable, "ulic");
//   if (auto text = widths.TooLong("name", "Наименование", typed)) p.Refuse(*text);

#include <map>
#include <optional>
#include <string>

#include "platform/sql/query.h"

namespace tv::data {

class ColumnWidths {
 public:
  // Reads the declared widths of table (any letter case) from the database's catalogue.
  ColumnWidths(sql::Query& query, const std::string& table);

  // The width of column (any letter case); nullopt for a column that is not text or not there.
  std::optional<int> Of(const std::string& column) const;

  // The refusal for a value longer than its column, naming the field's caption (may be empty) and the
  // width; nullopt when the value fits.
  std::optional<std::string> TooLong(const std::string& column, const std::string& caption,
                                     const std::string& value) const;

  // The refusal for a file's value longer than its column, naming the field and the width and quoting the
  // value's first characters: "Значение поля "Документ" длиннее 10 символов: "12345678901""; nullopt when
  // the value fits.
  std::optional<std::string> FieldTooLong(const std::string& column, const std::string& field,
                                          const std::string& value) const;

 private:
  std::map<std::string, int> widths_;
};

// "Наименование: не более 50 символов!"; without a caption "Не более 50 символов!".
std::string TooLongText(const std::string& caption, int width);

}  // namespace tv::data
