#include "settings/whole_book.h"

#include "platform/value/value.h"

namespace tv::settings {

WholeBook::WholeBook(MemTable& table) : table_(table), hold_(table.Hold()), filtered_(table.Filtered()) {
  if (filtered_) table_.SetFiltered(false);
}

WholeBook::~WholeBook() {
  if (!filtered_) return;
  try {
    table_.SetFiltered(true);
  } catch (...) {
    // The filter parsed when it was set; a table reloaded meanwhile keeps it off, as a load does.
  }
}

bool WholeBook::Find(const std::string& id) {
  // Ids are whole numbers: a text that is none (an empty grid row) names no row.
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return false;
  if (!table_.Active()) return false;
  return table_.Locate("id", {Value(id)});
}

}  // namespace tv::settings
