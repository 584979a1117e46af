/*
 * Reloads the open account's NEW_TABLE rows into hronMemTable and formats a row for display: its
 * day from the stored date, and its non-Null parts.
 */
#include "cards/chronology_reader.h"

#include <stdexcept>

#include "platform/os/workstation_format.h"

namespace tv::cards {

void ReloadChronology(program::Program& p) {
  data::Tables& t = p.tables;
  std::string id;
  {
    auto hold = t.KartMemTable.Hold();
    // The id is read under its own hold, which is released before hronMemTable is held.
    id = t.KartMemTable.FieldByName("id").AsString();
  }
  MemTable& hron = t.hronMemTable;
  auto hold = hron.Hold();
  hron.Close();
  auto cursor = p.db.PassTable.Open({"SELECT * FROM NEW_TABLE where Id=?", {Value(id)}});
  hron.LoadFrom(*cursor);
}

std::string ChronologyDay(const std::string& dat) {
  const auto day = os::ParseShortDate(dat.substr(0, dat.find(' ')));
  if (!day) throw std::runtime_error("Хронология: \"" + dat + "\" не является датой");
  return os::FormatShortDate(*day);
}

std::string ChronologyDetail(MemTable& hron) {
  std::string detail;
  // The parts go in the order dei, znach, tx, each led by a blank: dei X and znach 5 give " X 5".
  for (const char* part : {"dei", "znach", "tx"}) {
    const Field field = hron.FieldByName(part);
    if (!field.IsNull()) detail += " " + field.AsString();
  }
  return detail;
}

}  // namespace tv::cards
