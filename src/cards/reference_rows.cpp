/*
 * Turns a reference table into plain rows through a private copy, filters those rows by name
 * prefix, and writes numeric keys in their shortest form.
 */
#include "cards/reference_rows.h"

#include <charconv>

#include "platform/text/text.h"

namespace tv::cards {

std::vector<ReferenceRow> ReferenceRows(const MemTable& table, std::string_view key_field) {
  // A private copy keeps the book's order and sees past its filter without switching it.
  MemTable copy;
  copy.CopyFrom(table);
  // The copy is given the table's index fields, so its records come in the book's own order.
  copy.SetIndexFieldNames(table.IndexFieldNames());
  auto column = [&copy](std::string_view name) {
    for (int c = 0; c < copy.FieldCount(); ++c)
      if (text::EqualNoCase(copy.Fields(c).FieldName(), name)) return c;
    return -1;
  };
  const int key = column(key_field), name = column("name"), punkt = column("punkt"), norm = column("norm"),
            tip = column("tip");
  // A column the table lacks gives Null: empty text, and no number, which the norm reads as 0.
  auto cell = [&copy](int rec, int col) { return col < 0 ? Value::Null() : copy.At(rec, col); };
  std::vector<ReferenceRow> rows;
  for (int rec = 1; rec <= copy.RecordCount(); ++rec)
    rows.push_back({cell(rec, key).AsText(), cell(rec, name).AsText(), cell(rec, punkt).AsText(),
                    cell(rec, norm).AsNumber().value_or(0), cell(rec, tip).AsText()});
  return rows;
}

std::vector<ReferenceRow> NamesBeginningWith(const std::vector<ReferenceRow>& rows, std::string_view text) {
  // An empty text gives an empty prefix, which every folded name starts with.
  const std::string prefix = text::FoldForMatch(text);
  std::vector<ReferenceRow> found;
  for (const ReferenceRow& r : rows)
    if (text::FoldForMatch(r.name).starts_with(prefix)) found.push_back(r);
  return found;
}

std::string KeyNumber(std::string_view key) {
  const std::optional<double> x = ParseDecimal(key);
  if (!x) return std::string(key);
  char buf[32];
  // to_chars without a format writes the shortest form that reads back the same: "07" gives "7",
  // "7.50" gives "7.5". On failure the key is returned as given.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *x);
  return ec == std::errc() ? std::string(buf, end) : std::string(key);
}

}  // namespace tv::cards
