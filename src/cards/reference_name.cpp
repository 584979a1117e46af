/*
 * Looks up a reference book's value by key. It finds both columns by case-folded name, then scans
 * records 1 to RecordCount for the first key equal to the folded code. The book's Hold lasts for
 * the whole scan.
 */
#include "cards/reference_name.h"

#include "platform/memtable/case_fold.h"

namespace tv::cards {

namespace {

int ColumnOf(const std::vector<Column>& columns, std::string_view name) {
  const std::string folded = memtable::FoldCase(name);
  // The first column whose folded name matches wins; -1 when none does.
  for (size_t i = 0; i < columns.size(); ++i)
    if (memtable::FoldCase(columns[i].name) == folded) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::optional<std::string> ReferenceName(MemTable& book, std::string_view key_field, const std::string& code,
                                         std::string_view name_field) {
  auto hold = book.Hold();
  if (!book.Active()) return std::nullopt;
  const std::vector<Column> columns = book.Columns();
  const int key = ColumnOf(columns, key_field), name = ColumnOf(columns, name_field);
  if (key < 0 || name < 0) return std::nullopt;
  const std::string wanted = memtable::FoldCase(code);
  for (int rec = 1, n = book.RecordCount(); rec <= n; ++rec)
    if (memtable::FoldCase(book.At(rec, key).AsText()) == wanted) return book.At(rec, name).AsText();
  return std::nullopt;
}

}  // namespace tv::cards
