/*
 * Builds, on a local database, what a cut-off structure change leaves behind: the optional guard
 * trigger on the open month's PLAT, the next month's main-database tables, and KART rows copied
 * into them. It reads the page size and KART's first pointer page while still attached, closes
 * every attachment, then zeroes that page in the file. The zeroing has to come after CloseAll,
 * because it writes the database file directly.
 */
#include "broken_leftovers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/sql/query.h"
#include "support/program_on.h"
#include "worker/month/month_tables.h"

namespace tv::worker {

void LeaveLeftoversTheEngineCannotDrop(program::Program& p, const data::PeriodCode& open, StructureJob job,
                                       bool guard) {
  TakeStructureCopies(p.db);
  sql::Query& q = p.db.PassTable;
  const data::PeriodCode next = open.Next();
  // The open month's guard, then the new month's tables with the accounts copied, as the job makes them.
  if (guard) {
    q.Execute({"CREATE EXCEPTION TV_MONTH_CLOSED 'closed'", {}});
    q.Execute({"CREATE TRIGGER TV_CLOSED_" + open.Table("PLAT") + " FOR " + open.Table("PLAT") +
                   " BEFORE INSERT AS BEGIN EXCEPTION TV_MONTH_CLOSED; END",
               {}});
  }
  const DogWidth dog = job == StructureJob::FirstLoad ? DogWidth::FirstLoad : DogWidth::MonthClosing;
  for (const MonthTableStatement& s : MonthTableStatements(next, dog))
    if (!s.message_database) q.Execute({s.create, {}});
  q.Execute({"INSERT INTO " + next.Table("KART") + " SELECT * FROM " + open.Table("KART"), {}});
  const long long page_size = test::CountOf(p, "select mon$page_size from mon$database");
  const long long pointer_page = test::CountOf(
      p, "select min(p.rdb$page_number) from rdb$pages p join rdb$relations r on r.rdb$relation_id = "
         "p.rdb$relation_id where r.rdb$relation_name = '" + next.Table("KART") + "' and p.rdb$page_type = 4");
  const std::string main = p.db.DataConnection.Database();
  p.db.CloseAll();
  std::fstream file(main, std::ios::in | std::ios::out | std::ios::binary);
  // The byte offset is the page size times the page number; for example, page 250 with 8192-byte
  // pages starts at byte 2048000.
  file.seekp(page_size * pointer_page);
  const std::string zeros(static_cast<size_t>(page_size), '\0');
  file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  ASSERT_TRUE(file.good());
}

}  // namespace tv::worker
