/*
 * Builds on RowSource: a default NextViews that reads each row through Next into a member buffer
 * and hands out views of it, ReadAll draining a source into a ResultSet, and a lookup of a column
 * by name.
 */
#include "platform/value/row_source.h"

#include <algorithm>
#include <cctype>

namespace tv {

int ResultSet::ColumnIndex(std::string_view name) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    const auto& c = columns[i].name;
    if (c.size() == name.size() &&
        std::equal(c.begin(), c.end(), name.begin(), [](char a, char b) {
          // Only ASCII letters fold here; Cyrillic column names must match byte for byte.
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return static_cast<int>(i);
  }
  return -1;
}

bool RowSource::NextViews(std::vector<ValueView>& row) {
  if (!Next(viewed_)) return false;
  // The views point into viewed_, so the next call overwrites what they see.
  row.assign(viewed_.begin(), viewed_.end());
  return true;
}

ResultSet ReadAll(RowSource& source) {
  ResultSet rs;
  rs.columns = source.Columns();
  std::vector<Value> row;
  while (source.Next(row)) rs.rows.push_back(row);
  return rs;
}

}  // namespace tv
