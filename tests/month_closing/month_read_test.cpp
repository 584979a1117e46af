// The month read on one attachment: the tables kept in an index order are read first, their rows laid
// out on a thread of their own while the next tables are fetched; each table ends as a plain load of its
// own leaves it, and a layout that fails is told.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billing_fixture.h"
#include "platform/memtable/memtable_error.h"
#include "worker/month/month_data.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

std::vector<std::vector<Value>> MonthReadRowsOf(MemTable& table) {
  std::vector<std::vector<Value>> rows;
  const int columns = static_cast<int>(table.Columns().size());
  for (int rec = 1; rec <= table.RecordCount(); ++rec) {
    rows.emplace_back();
    for (int c = 0; c < columns; ++c) rows.back().push_back(table.At(rec, c));
  }
  return rows;
}

void PutMonthReadAccounts(BillingFixture& f) {
  f.Put({.id = "412", .k_chel = "2", .saldo = 12.5, .services = {{"1", "1"}, {"1", "3"}},
         .saldo_rows = {{"1", 1, 40}}, .nach_rows = {{"1", 7, 280}}, .payments = {{100, "о"}}});
  f.Put({.id = "411", .services = {{"2", "2", "1"}}, .meters = {{"1", "m411", "01.01.2020", "01.01.2030", "5", "9"}}});
  f.Put({.id = "413", .saldo_rows = {{"2", 3, 15}}, .nach_rows = {{"2", 1, 30}, {"1", 2, 60}}});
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
  PutMonthReadAccounts(f);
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
    EXPECT_EQ(MonthReadRowsOf(MonthTable(read, base)), MonthReadRowsOf(table)) << base;
  }
}

// An index that no longer fits the columns is told once the read ends; the table keeps the rows read,
// and the tables without an index are read all the same.
TEST(MonthRead, ALayoutThatFailsIsToldAndTheTableKeepsItsRows) {
  BillingFixture f("k0429");
  PutMonthReadAccounts(f);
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
  EXPECT_GT(t.kart_uMemTable.RecordCount(), 0);
  EXPECT_GT(t.PlatMemTable.RecordCount(), 0);
}

}  // namespace
}  // namespace tv::worker
