#include "worker/month/side_by_side_load.h"

#include <atomic>
#include <exception>
#include <future>
#include <iterator>
#include <span>

#include "worker/month/month_data.h"

namespace tv::worker {

namespace {

// The month tables, the longest reads first (rows times columns in a month of the trade: the accounts
// about as long as the next three together). Two readers taking the next table as each ends finish
// within about one short table of each other, whichever attachment is the slower.
constexpr const char* kSideBySideOrder[] = {"Kart", "kart_u", "saldo", "nach", "counts", "Plat", "udob", "tarif"};
static_assert(std::size(kSideBySideOrder) == std::size(kMonthBases));

// The tables not taken yet, shared by the two readers; a failed read ends the taking for both.
class SideBySideTables {
 public:
  // The next table to read, or null once all are taken or a read failed.
  const char* Take() {
    if (failed_.load()) return nullptr;
    const size_t at = next_.fetch_add(1);
    return at < std::size(kSideBySideOrder) ? kSideBySideOrder[at] : nullptr;
  }
  void Fail() { failed_.store(true); }

 private:
  std::atomic<size_t> next_{0};
  std::atomic<bool> failed_{false};
};

void ReadSideBySide(sql::Query& q, const data::PeriodCode& month, data::Tables& t, SideBySideTables& tables) {
  try {
    while (const char* base = tables.Take()) LoadMonthTables(q, month, t, std::span(&base, 1));
  } catch (...) {
    tables.Fail();
    throw;
  }
}

}  // namespace

void LoadMonthTablesSideBySide(sql::Query& q, const data::PeriodCode& month, data::Tables& t) {
  sql::Connection connection{"SideBySideLoad"};
  connection.ConfigureLike(q.Conn());
  sql::Query side{"SideBySideLoad", connection};
  SideBySideTables tables;
  // The future waits for its reads when it goes, also when the reads below throw: the side reader never
  // outlives its attachment or the tables it fills.
  std::future<void> other = std::async(std::launch::async, [&] { ReadSideBySide(side, month, t, tables); });
  std::exception_ptr failed;
  try {
    ReadSideBySide(q, month, t, tables);
  } catch (...) {
    failed = std::current_exception();
  }
  try {
    other.get();
  } catch (...) {
    if (!failed) failed = std::current_exception();
  }
  if (failed) std::rethrow_exception(failed);
}

}  // namespace tv::worker
