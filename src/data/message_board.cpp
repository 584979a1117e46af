#include "data/message_board.h"

#include <charconv>

namespace tv::data {

namespace {

bool Blank(const Value& v) { return v.AsText().find_first_not_of(' ') == std::string::npos; }

}  // namespace

BoardRow CurrentBoardRow(MemTable& rows) {
  BoardRow row;
  row.id = rows.FieldByName("id").AsInteger();
  row.polz = rows.FieldByName("polz").AsValue();
  row.text = rows.FieldByName("text").AsValue();
  row.ls = rows.FieldByName("ls").AsValue();
  row.summ = rows.FieldByName("summ").AsValue();
  row.tim = rows.FieldByName("tim").AsValue();
  return row;
}

std::string ContentLine(const BoardRow& row) {
  std::string line;
  if (!row.ls.IsNull()) {
    line = row.ls.AsText();
    if (!row.text.IsNull()) line += " " + row.text.AsText();
    if (!row.summ.IsNull()) line += " " + row.summ.AsText();
    return line;
  }
  if (!Blank(row.text)) line = row.text.AsText();
  if (!row.tim.IsNull()) line += " " + row.tim.AsText();
  return line;
}

bool SpokenFor(const BoardRow& row, const std::string& user) {
  return row.ls.IsNull() && !Blank(row.text) && row.polz.AsText() != user;
}

std::int64_t BoardId(const std::string& idsms, std::int64_t fallback) {
  std::int64_t id = 0;
  const char* end = idsms.data() + idsms.size();
  auto [ptr, ec] = std::from_chars(idsms.data(), end, id);
  return ec == std::errc() && ptr == end ? id : fallback;
}

std::int64_t NextFreeBoardId(sql::Query& smstab, const PeriodCode& month, std::int64_t from) {
  const ResultSet taken =
      smstab.Select({"SELECT id FROM " + month.Table("stopi") + " WHERE id >= ? ORDER BY id", {Value(from)}});
  std::int64_t id = from;
  for (const auto& row : taken.rows) {
    const auto n = row[0].AsNumber();
    if (!n || static_cast<std::int64_t>(*n) != id) {
      if (n && static_cast<std::int64_t>(*n) < id) continue;  // a duplicate of an id already passed
      break;
    }
    ++id;
  }
  return id;
}

}  // namespace tv::data
