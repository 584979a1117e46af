/*
 * Gathers the readings column away from the job's thread. ReadingsColumn walks the meter table
 * once with its filter off and collects, for each account, the readings of meters verified through
 * the month. WalkAroundReadings starts it with std::async and hands the result back through the
 * future, waiting in its destructor if no one asked.
 */
#include "panels/walk_around_readings.h"

#include <unordered_map>

#include "billing/row_reader.h"
#include "platform/memtable/scoped_filter.h"
#include "platform/os/workstation_format.h"

namespace tv::panels {

std::vector<std::string> ReadingsColumn(MemTable& meters, const std::vector<std::string>& ids,
                                        std::chrono::year_month_day month_start) {
  // Each account's text is gathered once, at the first place the account holds in the selection.
  std::unordered_map<std::string_view, size_t> first;
  first.reserve(ids.size());
  std::vector<size_t> slot(ids.size());
  // Duplicate ids share the slot of their first place: ids {"7","9","7"} give slot {0,1,0}, and
  // only texts[0] and texts[1] are ever filled.
  for (size_t k = 0; k < ids.size(); ++k) slot[k] = first.emplace(ids[k], k).first->second;
  std::vector<std::string> texts(ids.size());
  {
    auto hold = meters.Hold();
    // Every meter counts, not only the rows a filter shows; the filter comes back after the pass.
    ScopedFilter all(meters);
    // The filter is off for this pass only; `all` leaves scope and puts the previous filter back
    // before the hold ends.
    all.Off();
    if (meters.Active()) {
      enum { kId, kDue, kReading, kDate };
      const billing::RowReader rows(meters, {"id", "vm_dk", "vm_pokk", "data_pokk"});
      // Records are numbered from 1.
      for (int rec = 1; rec <= rows.Count(); ++rec) {
        auto account = first.find(rows.Text(rec, kId));
        if (account == first.end()) continue;
        // A date that cannot be parsed gives nullopt and skips the meter, as does a verification
        // ending before the month starts.
        const auto verified_until = os::ParseShortDate(rows.Text(rec, kDue));
        if (!verified_until || *verified_until < month_start) continue;
        std::string& text = texts[account->second];
        // Two meters of one account give "r1\nd1\nr2\nd2".
        if (!text.empty()) text += '\n';
        text += rows.Text(rec, kReading) + '\n' + rows.Text(rec, kDate);
      }
    }
  }
  std::vector<std::string> column;
  column.reserve(ids.size());
  // Every place takes its first occurrence's text plus one blank, so an account without meters
  // gets " ".
  for (size_t k = 0; k < ids.size(); ++k) column.push_back(texts[slot[k]] + " ");
  return column;
}

WalkAroundReadings::WalkAroundReadings(MemTable& meters, std::vector<std::string> ids,
                                       std::chrono::year_month_day month_start)
    : column_(std::async(std::launch::async, [&meters, ids = std::move(ids), month_start] {
        return ReadingsColumn(meters, ids, month_start);
      })) {}

WalkAroundReadings::~WalkAroundReadings() {
  // valid() is false once Column() has taken the result; otherwise the wait keeps the thread from
  // running past this object.
  if (column_.valid()) column_.wait();
}

// Callable once: get() leaves the future invalid.
std::vector<std::string> WalkAroundReadings::Column() { return column_.get(); }

}  // namespace tv::panels
