/*
 * Runs reads over a table in load order, with its indexes off and put back even on a throw, and
 * gives each id the load place of its first row, ids compared without trailing blanks.
 */
#include "worker/closing/closing_write_order.h"

#include "billing/row_reader.h"

namespace tv::worker {

// An all-blank id gives npos, and npos + 1 wraps to 0: an empty view.
std::string_view EngineText(std::string_view id) { return id.substr(0, id.find_last_not_of(' ') + 1); }

void InLoadedOrder(MemTable& table, const std::function<void()>& read) {
  const bool active = table.IndexesActive();
  table.SetIndexesActive(false);
  struct IndexesBack {
    MemTable& table;
    bool active;
    ~IndexesBack() { table.SetIndexesActive(active); }
  } back{table, active};
  read();
}

LoadedOrder::LoadedOrder(MemTable& table, std::string_view id_column) {
  InLoadedOrder(table, [&] {
    const billing::RowReader rows(table, {id_column});
    for (int rec = 1; rec <= rows.Count(); ++rec)
      first_.try_emplace(std::string(EngineText(rows.Text(rec, 0))), first_.size());
  });
}

size_t LoadedOrder::Of(std::string_view id) const {
  const auto found = first_.find(std::string(EngineText(id)));
  // An unknown id gets the count, placing it after every known one.
  return found == first_.end() ? first_.size() : found->second;
}

}  // namespace tv::worker
