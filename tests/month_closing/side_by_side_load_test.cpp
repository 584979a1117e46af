// The month read by two readers at once, each on an attachment of its own and taking the next table: the
// same tables as the one-after-another read, on the embedded engine and through a server, and a table
// that cannot be read is told whichever reader took it. The one-after-another read takes the tables kept
// in an index order first, lays their rows out on a thread of their own beside the fetch, leaves each
// table as a plain load of it does, and tells a layout that fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "billing_fixture.h"
#include "data/connections.h"
#include "platform/memtable/memtable_error.h"
#include "platform/text/text.h"
#include "setup/program_folder.h"
#include "support/firebird_server.h"
#include "worker/month/month_data.h"
#include "worker/month/side_by_side_load.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

std::vector<std::vector<Value>> SideBySideRowsOf(MemTable& table) {
  std::vector<std::vector<Value>> rows;
  const int columns = static_cast<int>(table.Columns().size());
  for (int rec = 1; rec <= table.RecordCount(); ++rec) {
    rows.emplace_back();
    for (int c = 0; c < columns; ++c) rows.back().push_back(table.At(rec, c));
  }
  return rows;
}

void ExpectSideBySideReadsAsOneAfterAnother(sql::Query& q) {
  data::Tables one, two;
  const data::PeriodCode code = LoadPeriods(q, one);
  LoadMonthTables(q, code, one);
  LoadPeriods(q, two);
  LoadMonthTablesSideBySide(q, code, two);
  for (const char* base : kMonthBases) {
    MemTable& a = MonthTable(one, base);
    MemTable& b = MonthTable(two, base);
    EXPECT_GT(a.RecordCount(), 0) << base;  // every table has rows to compare
    EXPECT_EQ(a.Columns().size(), b.Columns().size()) << base;
    EXPECT_EQ(a.IndexFieldNames(), b.IndexFieldNames()) << base;
    EXPECT_EQ(SideBySideRowsOf(a), SideBySideRowsOf(b)) << base;
  }
}

void PutSideBySideAccounts(BillingFixture& f) {
  f.Put({.id = "301", .k_chel = "2", .saldo = 12.5, .services = {{"1", "1"}, {"1", "3"}},
         .saldo_rows = {{"1", 1, 40}}, .nach_rows = {{"1", 7, 280}}, .payments = {{100, "о"}}});
  f.Put({.id = "302", .services = {{"2", "2", "1"}}, .meters = {{"1", "m302", "01.01.2020", "01.01.2030", "5", "9"}}});
  f.Put({.id = "303"});
}

TEST(SideBySideLoad, ReadsTheTablesTheOneAfterAnotherReadReads) {
  BillingFixture f("k0325");
  PutSideBySideAccounts(f);
  ExpectSideBySideReadsAsOneAfterAnother(f.P().db.PassTable);
}

// Through a server the second attachment logs in as the first did.
TEST(SideBySideLoad, ReadsThroughAServerWithTheWorkstationsLogin) {
  test::FirebirdServer server("side-by-side");
  {
    BillingFixture made("k0326");
    PutSideBySideAccounts(made);
    made.P().db.CloseAll();
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      std::filesystem::copy_file(made.P().Folder() / file, server.Dir().Path() / file);
  }
  data::Connections db;
  db.Configure(server.DatabaseString(dbsetup::kMainDatabaseFile), server.DatabaseString(dbsetup::kMessageDatabaseFile),
               {"SYSDBA", server.Password()});
  ExpectSideBySideReadsAsOneAfterAnother(db.PassTable);
  db.CloseAll();
}

TEST(SideBySideLoad, ATableThatCannotBeReadIsToldWhicheverHalfReadsIt) {
  struct Case {
    const char* month;
    const char* base;
  } cases[] = {{"k0625", "kart"}, {"k0425", "plat"}};
  for (const Case& c : cases) {
    BillingFixture f(c.month);  // nothing written first: a table a statement was prepared on cannot go
    f.P().db.PassTable.Execute({"drop table " + f.Table(c.base), {}});

    data::Tables t;
    const data::PeriodCode code = LoadPeriods(f.P().db.PassTable, t);
    try {
      LoadMonthTablesSideBySide(f.P().db.PassTable, code, t);
      ADD_FAILURE() << c.base << ": read without a word";
    } catch (const std::exception& e) {
      EXPECT_NE(text::ToUpper(e.what()).find(text::ToUpper(f.Table(c.base))), std::string::npos) << e.what();
    }
    // The caller's attachment is free afterwards: a statement runs on it at once.
    EXPECT_EQ(f.P().db.PassTable.Select({"select count(*) from " + f.Table("kart_u"), {}}).rows.size(), 1u);
  }
}

// The one-attachment read lays each table out while it fetches the next: a table that cannot be read,
// first, between others or last, is told by its name, the tables read before it hold their rows, and the
// attachment is free afterwards.
TEST(SideBySideLoad, AOneAttachmentReadTellsTheTableItCannotReadAndKeepsTheTablesBefore) {
  struct Case {
    const char* month;
    const char* dropped;
    std::vector<const char*> bases;
  } cases[] = {{"k0725", "kart_u", {"kart_u", "Kart", "saldo"}},
               {"k0825", "nach", {"Kart", "saldo", "nach", "Plat"}},
               {"k0529", "counts", {"kart_u", "Kart", "saldo", "counts"}}};
  for (const Case& c : cases) {
    BillingFixture f(c.month);
    PutSideBySideAccounts(f);
    f.P().db.CloseAll();  // a table a statement was prepared on cannot go
    f.P().db.PassTable.Execute({"drop table " + f.Table(c.dropped), {}});

    data::Tables t;
    const data::PeriodCode code = LoadPeriods(f.P().db.PassTable, t);
    try {
      LoadMonthTables(f.P().db.PassTable, code, t, c.bases);
      ADD_FAILURE() << c.dropped << ": read without a word";
    } catch (const std::exception& e) {
      EXPECT_NE(text::ToUpper(e.what()).find(text::ToUpper(f.Table(c.dropped))), std::string::npos) << e.what();
    }
    for (const char* base : c.bases) {
      if (text::EqualNoCase(base, c.dropped)) break;
      EXPECT_GT(MonthTable(t, base).RecordCount(), 0) << c.dropped << ": " << base;
    }
    EXPECT_EQ(f.P().db.PassTable.Select({"select count(*) from " + f.Table("kart"), {}}).rows.size(), 1u);
  }
}

TEST(MonthRead, ReadsTheTablesKeptInAnIndexOrderFirst) {
  data::Tables t;
  auto names = [&t] {
    std::vector<std::string> out;
    for (const char* base : MonthReadOrder(t)) out.emplace_back(base);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Kart", "saldo", "nach", "counts", "udob", "tarif", "kart_u", "Plat"}));
  // A table whose index is off or that has none is read with those without.
  t.saldoMemTable.SetIndexesActive(false);
  t.countsMemTable.SetIndexFieldNames("");
  t.PlatMemTable.SetIndexFieldNames("id");
  EXPECT_EQ(names(), (std::vector<std::string>{"Kart", "nach", "Plat", "udob", "tarif", "kart_u", "saldo", "counts"}));
}

// Tables with an index before and after one without, the last of them held by the caller as a closing
// holds it: the read ends, and each table holds what a plain load of it holds, in the same order.
TEST(MonthRead, EachTableEndsAsAPlainLoadLeavesItWhicheverThreadLaysItOut) {
  BillingFixture f("k0329");
  PutSideBySideAccounts(f);
  sql::Query& q = f.P().db.PassTable;
  data::Tables read, plain;
  const data::PeriodCode code = LoadPeriods(q, read);
  const char* const bases[] = {"saldo", "kart_u", "nach", "counts", "Kart"};
  {
    auto hold = read.KartMemTable.Hold();
    LoadMonthTables(q, code, read, bases);
  }
  for (const char* base : bases) {
    MemTable& table = MonthTable(plain, base);
    auto cursor = q.Open({"SELECT * FROM " + code.Table(base), {}});
    table.LoadFrom(*cursor);
    EXPECT_GT(table.RecordCount(), 0) << base;
    EXPECT_EQ(SideBySideRowsOf(MonthTable(read, base)), SideBySideRowsOf(table)) << base;
  }
}

// An index that no longer fits the columns is told by the read; the table keeps the rows read, and so
// does the table laid out before it.
TEST(MonthRead, ALayoutThatFailsIsToldAndTheTableKeepsItsRows) {
  BillingFixture f("k0429");
  PutSideBySideAccounts(f);
  sql::Query& q = f.P().db.PassTable;
  data::Tables t;
  const data::PeriodCode code = LoadPeriods(q, t);
  t.saldoMemTable.SetIndexFieldNames("no_such_field");
  try {
    LoadMonthTables(q, code, t);
    ADD_FAILURE() << "read without a word";
  } catch (const MemTableError& e) {
    EXPECT_NE(std::string(e.what()).find(t.saldoMemTable.Name()), std::string::npos) << e.what();
  }
  EXPECT_GT(t.saldoMemTable.RecordCount(), 0);
  EXPECT_EQ(t.KartMemTable.RecordCount(), 3);
}

}  // namespace
}  // namespace tv::worker
