// The new month a closing leaves in memory is built from the rows it read, not read back: it must be
// what a read of the new month's tables after the commit gives, cell for cell and in the same order.

#include <gtest/gtest.h>

#include <map>

#include "billing_fixture.h"
#include "worker/closing/month_closing.h"
#include "worker/month/month_data.h"
#include "worker/month/month_tables.h"
#include "platform/text/text.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

// Every cell of the table, row by row in its order, with the columns' names and types first.
std::vector<std::string> ClosingCells(MemTable& table) {
  auto hold = table.Hold();
  table.SetFiltered(false);
  std::vector<std::string> out;
  const std::vector<Column> columns = table.Columns();
  for (const Column& c : columns) out.push_back(c.name + ":" + std::to_string(static_cast<int>(c.type)));
  for (int rec = 1; rec <= table.RecordCount(); ++rec) {
    std::string line = std::to_string(rec);
    for (size_t c = 0; c < columns.size(); ++c) {
      const Value v = table.At(rec, static_cast<int>(c));
      line += v.IsNull() ? "|null" : v.IsText() ? "|'" + v.Text() + "'" : "|" + v.AsText();
    }
    out.push_back(line);
  }
  return out;
}

class ClosingNewMonth : public ::testing::Test {
 protected:
  ClosingNewMonth() : ClosingNewMonth("k0328") {}
  explicit ClosingNewMonth(const std::string& month) : f(month) {}
  // The new month in memory against the same month read from the database.
  void ExpectAsReadBack(data::Tables& month, const data::PeriodCode& opened) {
    data::Tables read;
    LoadMonthTables(f.P().db.PassTable, opened, read);
    for (const char* base : kMonthBases)
      EXPECT_EQ(ClosingCells(MonthTable(month, base)), ClosingCells(MonthTable(read, base))) << base;
  }
  BillingFixture f;
};

TEST_F(ClosingNewMonth, IsWhatTheDatabaseHoldsAfterTheCommit) {
  sql::Query& q = f.P().db.PassTable;
  // Readings with a comma, a point, none at all and an empty one; a history to shift; balances with
  // charges and payments spread, two rows of one kind (both take the last update), an account that
  // only pays, one without anything, one with a kind priced by no tariff.
  f.Put({.id = "281", .services = {{"1", "1", "1"}}, .meters = {{"1", "m281", "01.01.2020", "01.01.2030", "5", "12,4"}},
         .saldo_rows = {{"1", 0, 0}}});
  q.Execute({"update " + f.Table("kart") + " set GRAF=? where ID='281'", {"0,0,0,0,0,0,0,0,0,0,0,5,"}});
  f.Put({.id = "282", .services = {{"1", "1", "1"}}, .meters = {{"1", "m282", "01.01.2020", "01.01.2030", "3.5", "7.25"}},
         .saldo_rows = {{"1", 2, 80}}, .payments = {{30, "о"}}});
  f.Put({.id = "283", .meters = {{"1", "m283", "01.01.2020", "01.01.2030", "", ""}}});
  q.Execute({"update " + f.Table("counts") + " set VM_POKK=null where ID='283'", {}});
  f.Put({.id = "284", .saldo_rows = {{"1", 15, 600}, {"2", 10, 400}, {"2", 1, 5}}, .payments = {{500, "о"}}});
  f.Put({.id = "285", .payments = {{70, "о"}, {-20, "б"}}});
  f.Put({.id = "286"});
  f.Put({.id = "287", .services = {{"2", "2"}, {"1", "4"}}, .saldo_rows = {{"2", 1, 45}}, .payments = {{10, "б"}}});
  f.LoadAccount("281");

  const data::PeriodCode march = data::PeriodCode::Require("k0328");
  data::Tables month;
  const ClosingFigures closed = CloseMonth(f.P().db, march, month);
  ASSERT_EQ(closed.opened.Text(), "k0428");
  ExpectAsReadBack(month, closed.opened);

  // The changes are there, not only the copies.
  month.countsMemTable.SetFiltered(false);
  ASSERT_TRUE(month.countsMemTable.Locate("ID", {"281"}));
  EXPECT_EQ(month.countsMemTable.FieldByName("VM_POKN").AsString(), "12.4");
  ASSERT_TRUE(month.KartMemTable.Locate("ID", {"281"}));
  EXPECT_EQ(month.KartMemTable.FieldByName("GRAF").AsString(), "0,0,0,0,0,0,0,0,0,0,5,7,");

  // And the next closing, from a month the closing made itself, the same.
  data::Tables next;
  const ClosingFigures again = CloseMonth(f.P().db, closed.opened, next);
  ExpectAsReadBack(next, again.opened);
}

class ClosingNewMonthIndexes : public ClosingNewMonth {
 protected:
  ClosingNewMonthIndexes() : ClosingNewMonth("k0828") {}
};

TEST_F(ClosingNewMonthIndexes, EveryIndexOfTheNewMonthIsActiveAndFindsTheRowsOfItsKey) {
  // Some indexes are made after their table is filled, in the closing's own transaction: each must be
  // there once the month is open, and a look-up through it must find what a scan of the table finds.
  sql::Query& q = f.P().db.PassTable;
  f.Put({.id = "291", .services = {{"1", "1", "1"}}, .meters = {{"1", "m291", "01.01.2020", "01.01.2030", "5", "9"}},
         .saldo_rows = {{"1", 2, 80}}, .payments = {{30, "о"}}});
  f.Put({.id = "292", .services = {{"1", "1"}, {"2", "2"}}, .saldo_rows = {{"1", 1, 10}}});
  f.LoadAccount("291");
  data::Tables month;
  const ClosingFigures closed = CloseMonth(f.P().db, data::PeriodCode::Require("k0828"), month);

  std::map<std::string, int> expected;  // indexes by table of the main database (the board's key is the message one's)
  for (const MonthIndex& index : MonthIndexes(closed.opened))
    if (!index.message_database) ++expected[text::ToUpper(closed.opened.Table(index.table))];
  for (const auto& [table, count] : expected) {
    const ResultSet indexes = q.Select(
        {"select coalesce(i.rdb$index_inactive, 0), trim(s.rdb$field_name) from rdb$indices i "
         "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name where i.rdb$relation_name = ?",
         {table}});
    ASSERT_EQ(indexes.rows.size(), static_cast<size_t>(count)) << table;
    for (const auto& row : indexes.rows) {
      EXPECT_EQ(row.at(0).AsNumber().value_or(-1), 0) << table;
      const std::string field = row.at(1).AsText();
      // Every value of the column, looked up by the index and by a scan of the whole table.
      const ResultSet values = q.Select({"select distinct " + field + " from " + table + " where " + field + " is not null", {}});
      const bool may_be_empty = table == text::ToUpper(closed.opened.Table("PLAT"));  // payments start empty
      EXPECT_TRUE(may_be_empty || !values.rows.empty()) << table << "." << field;
      for (const auto& value : values.rows) {
        const Value key = value.at(0);
        const ResultSet by_index = q.Select({"select count(*) from " + table + " where " + field + " = ?", {key}});
        const ResultSet by_scan = q.Select({"select count(*) from " + table + " where " + field + " = ? plan (" + table + " natural)", {key}});
        EXPECT_EQ(by_index.rows.at(0).at(0).AsNumber(), by_scan.rows.at(0).at(0).AsNumber())
            << table << "." << field << " " << key.AsText();
      }
    }
  }
}

class ClosingNewMonthConverted : public ClosingNewMonth {
 protected:
  ClosingNewMonthConverted() : ClosingNewMonth("k0628") {}
};

TEST_F(ClosingNewMonthConverted, ATableWhoseCopyConvertsItsValuesIsReadBack) {
  // A month whose norms keep their values as text: the copy turns them into numbers, which the rows in
  // memory are not.
  sql::Query& q = f.P().db.PassTable;
  q.Execute({"alter table " + f.Table("udob") + " alter column NORM type varchar(40)", {}});
  f.Put({.id = "621", .services = {{"1", "1"}}, .saldo_rows = {{"1", 0, 10}}, .payments = {{5, "о"}}});
  f.LoadAccount("621");

  data::Tables month;
  const ClosingFigures closed = CloseMonth(f.P().db, data::PeriodCode::Require("k0628"), month);
  ExpectAsReadBack(month, closed.opened);
  EXPECT_EQ(month.udobMemTable.FieldByName("NORM").DataType(), FieldType::Float);
}

class ClosingNewMonthBalancesConverted : public ClosingNewMonth {
 protected:
  ClosingNewMonthBalancesConverted() : ClosingNewMonth("k0728") {}
};

TEST_F(ClosingNewMonthBalancesConverted, BalancesWhoseCopyConvertsAreCopiedUpdatedAndReadBack) {
  // A month whose balances have a wider kind than the new month's: the copy cuts it to the new width, so
  // the new month's balances are not written from the rows in memory but copied, each changed row
  // updated, and read back.
  sql::Query& q = f.P().db.PassTable;
  q.Execute({"alter table " + f.Table("saldo") + " alter column PR_NACH type varchar(10)", {}});
  f.Put({.id = "721", .services = {{"2", "2"}}, .saldo_rows = {{"2", 1, 45}}, .payments = {{20, "о"}}});
  // Two rows of one kind (one row takes both), and a kind that gets its balance row in the pass.
  f.Put({.id = "722", .services = {{"2", "2"}, {"1", "4"}}, .saldo_rows = {{"2", 1, 10}, {"2", 2, 5}}});
  f.Put({.id = "723", .saldo_rows = {{"1", 2, 80}}, .payments = {{30, "о"}}});
  f.LoadAccount("721");

  data::Tables month;
  const ClosingFigures closed = CloseMonth(f.P().db, data::PeriodCode::Require("k0728"), month);
  ExpectAsReadBack(month, closed.opened);
  const ResultSet rows = q.Select(
      {"select ID, PR_NACH, SUMMA from " + closed.opened.Table("saldo") + " order by ID, PR_NACH, SUMMA", {}});
  std::vector<std::string> got;
  for (const auto& row : rows.rows) got.push_back(row[0].AsText() + "|" + row[1].AsText() + "|" + row[2].AsText());
  // 721: 45 + 255 charged - 20 paid; 722: both rows of kind 2, 10 + 5, + 255 in one row; 723: 80 - 30.
  EXPECT_EQ(got, (std::vector<std::string>{"721|2|280", "722|1|0", "722|2|270", "723|1|50"}));
}

}  // namespace
}  // namespace tv::worker
