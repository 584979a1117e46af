/*
 * Copies the current in-memory row out by column name, checks a stored result against that copy,
 * and writes the stored row back into memory. Columns are matched by name, so a column that only
 * one side has is passed over.
 */
#include "settings/row_as_read.h"

#include "cards/card_write.h"

namespace tv::settings {

ReadRow RowAsRead(MemTable& t) {
  ReadRow row;
  const std::vector<Column> columns = t.Columns();
  // Columns() and Fields(i) share one index order, so i pairs each column's name with its value.
  for (int i = 0; i < static_cast<int>(columns.size()); ++i)
    row.emplace_back(columns[static_cast<size_t>(i)].name, t.Fields(i).AsValue());
  return row;
}

bool StillAsRead(const ResultSet& stored, const ReadRow& read) {
  if (stored.rows.empty()) return false;
  for (const auto& [column, value] : read) {
    const int c = stored.ColumnIndex(column);
    if (c >= 0 && !cards::SameStoredValue(stored.rows[0][static_cast<size_t>(c)].AsText(), value.AsText()))
      return false;
  }
  return true;
}

void WriteStored(MemTable& t, const ResultSet& stored) {
  if (stored.rows.empty()) return;
  const std::vector<Column> columns = t.Columns();
  for (int i = 0; i < static_cast<int>(columns.size()); ++i)
    if (const int c = stored.ColumnIndex(columns[static_cast<size_t>(i)].name); c >= 0)
      t.Fields(i).Set(stored.rows[0][static_cast<size_t>(c)]);
}

}  // namespace tv::settings
