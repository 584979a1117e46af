#include "worker/side_by_side_load.h"

#include <future>
#include <vector>

#include "platform/text/text.h"
#include "worker/month_data.h"

namespace tv::worker {

namespace {

constexpr const char* kSideBySideAccounts[] = {"Kart"};

}  // namespace

void LoadMonthTablesSideBySide(sql::Query& q, const data::PeriodCode& month, data::Tables& t) {
  sql::Connection connection{"SideBySideLoad"};
  connection.ConfigureLike(q.Conn());
  sql::Query side{"SideBySideLoad", connection};
  // The future waits for its read when it goes, also when the read below throws: the side read never
  // outlives its attachment or the tables it fills.
  std::future<void> accounts =
      std::async(std::launch::async, [&] { LoadMonthTables(side, month, t, kSideBySideAccounts); });
  std::vector<const char*> others;
  for (const char* base : kMonthBases)
    if (!text::EqualNoCase(base, kSideBySideAccounts[0])) others.push_back(base);
  LoadMonthTables(q, month, t, others);
  accounts.get();
}

}  // namespace tv::worker
