#pragma once
// The readings column of the individuals' walk-around sheet: for each selected account, the current
// reading and its date of every meter still verified in the selected month, gathered on a thread of its
// own while the job fills the rest of the sheet.
//
//   panels::WalkAroundReadings readings(p.tables.countstMemTable, report.kartfilter.Ids(), month_start);
//   ... fill the other columns ...
//   std::vector<std::string> column = readings.Column();   // waits; rethrows what failed in the thread

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/memtable/memtable.h"

namespace tv::panels {

// One text per account, in the order of `ids`: for each meter of the account (in the table's order)
// whose verification date is not before month_start, its reading, a line feed and the reading's date,
// the meters' entries joined by a line feed; then one blank. A meter whose verification date cannot be
// read counts as not verified. The meter table is read in one pass, whatever filter is on it.
std::vector<std::string> ReadingsColumn(MemTable& meters, const std::vector<std::string>& ids,
                                        std::chrono::year_month_day month_start);

class WalkAroundReadings {
 public:
  WalkAroundReadings(MemTable& meters, std::vector<std::string> ids, std::chrono::year_month_day month_start);
  // Waits for the thread; leaving without asking still waits, so the thread never outlives the job.
  ~WalkAroundReadings();
  WalkAroundReadings(const WalkAroundReadings&) = delete;
  WalkAroundReadings& operator=(const WalkAroundReadings&) = delete;

  // The column; an error of the thread is raised here, so the job ends with its message.
  std::vector<std::string> Column();

 private:
  std::future<std::vector<std::string>> column_;
};

}  // namespace tv::panels
