// The table set of a month as the month routine makes it: the nine tables with their exact columns and
// types read back from the system tables, reached by plain names in any letter case.

#include "worker/month/month_tables.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "setup/schema.h"
#include "setup/schema_info.h"
#include "support/fresh_database.h"

namespace tv::dbsetup {
namespace {

using Columns = std::vector<std::pair<std::string, std::string>>;

// Type texts in the form TableColumns reports them.
const std::string kDouble = "DOUBLE PRECISION";
// For example, V(11) gives VARCHAR(11).
std::string V(int n) { return "VARCHAR(" + std::to_string(n) + ")"; }

// The 39 kart columns in table order. Only DOG's width varies: the tests pass 26 for a first load
// and 50 for month closing.
Columns KartColumns(int dog) {
  return {{"ID", V(11)},         {"KOD", V(11)},    {"N_DU", V(5)},       {"NAME", V(150)},   {"ADR", V(150)},
          {"NP", V(5)},          {"KOD_UL", V(5)},  {"DOM", V(5)},        {"KORP", V(5)},     {"KV", V(5)},
          {"N_TEL", V(31)},      {"K_CHEL", V(5)},  {"K_CHEL_OTS", V(5)}, {"DATA_N", V(11)},  {"DATA_O", V(25)},
          {"VM_PRI", V(5)},      {"DATA_R", V(11)}, {"RAUTE", V(5)},      {"RAION", V(5)},    {"DATA_OP", V(11)},
          {"SUMMA_OP", kDouble}, {"KONT", V(5)},    {"UDOB", V(50)},      {"SALDO", kDouble}, {"GRAF", V(100)},
          {"UF", V(21)},         {"UNAME", V(200)}, {"UNAMEALL", V(200)}, {"UADRES", V(200)}, {"INN", V(50)},
          {"KPP", V(50)},        {"RC", V(50)},     {"BANK", V(200)},     {"DOG", V(dog)},    {"DOMI", kDouble},
          {"ULI", V(50)},        {"NPI", V(50)},    {"KVI", kDouble},     {"SOOD", V(10)}};
}

// The columns of each table as the month's table set defines them; amounts as double precision.
const std::vector<std::pair<std::string, Columns>>& OtherTables() {
  // Built once on the first call. These are the seven other main-database tables for March, with
  // their columns in order, because Described returns an ordered list.
  static const std::vector<std::pair<std::string, Columns>> k = {
      {"KART_U0325",
       {{"ID", V(11)},
        {"KOD_UD", V(10)},
        {"PR_NACH", V(10)},
        {"DATA_N", V(11)},
        {"DATA_K", V(11)},
        {"KOIF", V(10)},
        {"PRIB", V(10)},
        {"I", V(20)}}},
      {"TARIF0325",
       {{"ID", "INTEGER"},
        {"KOD", V(5)},
        {"NAME", V(50)},
        {"DATA_N", V(11)},
        {"DATA_K", V(11)},
        {"TNDS", kDouble},
        {"TARIF", kDouble},
        {"PR_NACH", V(5)}}},
      {"UDOB0325",
       {{"ID", "INTEGER"},
        {"KOD", V(5)},
        {"PR_NACH", V(10)},
        {"ID_TARF", V(10)},
        {"NAME", V(50)},
        {"NORM", kDouble},
        {"TIP", V(10)},
        {"DN", V(11)},
        {"DK", V(11)}}},
      {"COUNTS0325",
       {{"ID", V(11)},
        {"IND_COU", V(30)},
        {"NOM_COU", V(11)},
        {"PR_COUNT", V(11)},
        {"VM_DN", V(11)},
        {"VM_DK", V(11)},
        {"NAME", V(11)},
        {"VM_POKN", V(11)},
        {"VM_POKK", V(11)},
        {"RAZ", V(11)},
        {"VM_MAX", V(11)},
        {"PR_UST", V(11)},
        {"MESTO", V(11)},
        {"VM_NOMER", V(101)},
        {"VM_PLOMBA", V(101)},
        {"VM_AM_PLOM", V(101)},
        {"PR_NACH", V(11)},
        {"DATA_POKK", V(11)}}},
      {"SALDO0325", {{"ID", V(11)}, {"KOL", kDouble}, {"SUMMA", kDouble}, {"PR_NACH", V(5)}, {"ID_TARIF", V(5)}}},
      {"NACH0325",
       {{"ID", V(15)}, {"KOL", kDouble}, {"SUMMA", kDouble}, {"PR_NACH", V(2)}, {"PRIBOR", V(2)}, {"KOD_UDOB", V(5)}}},
      {"PLAT0325",
       {{"ID", V(11)},
        {"ID_PLAT", V(8)},
        {"KOL", V(9)},
        {"SUMMA", kDouble},
        {"DAT", V(10)},
        {"NOM_DOC", V(10)},
        {"PR_SUB", V(2)},
        {"PS_TXT", V(100)},
        {"RAB_M", V(20)},
        {"RAB_D", V(10)},
        {"N_PRIK", V(10)}}},
  };
  return k;
}

// Two fresh databases per test, a main one and a message one. Only the main one gets the fixed
// tables, which include the period table that the month routine writes to.
class MonthTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main.Configure(test::FreshDatabase(dir), test::EmbeddedCredentials());
    messages.Configure(test::FreshDatabase(dir, "MES.FDB"), test::EmbeddedCredentials());
    CreateFixedTables(main);
  }
  // Passes month id 1 and two executors: the first runs statements on the main database, the
  // second on the message database, so each table lands where its executor points.
  void Create(const data::PeriodCode& month, worker::DogWidth dog) {
    worker::CreateMonthTables(
        month, 1, dog, [&](const sql::Statement& s) { q.Execute(s); }, [&](const sql::Statement& s) { mq.Execute(s); });
  }
  // Keeps the order TableColumns returns, so comparing with an expected list checks order as well
  // as names and types.
  static Columns Described(sql::Connection& c, const std::string& table) {
    Columns out;
    for (const TableColumn& col : TableColumns(c, table)) out.emplace_back(col.name, col.type);
    return out;
  }

  test::TempDir dir;
  sql::Connection main{"DataConnection"};
  sql::Connection messages{"SMSCON"};
  sql::Query q{"PassTable", main};
  sql::Query mq{"smstab", messages};
  const data::PeriodCode march = data::PeriodCode::Require("k0325");
};

TEST_F(MonthTablesTest, NineTablesWithExactColumnsAndTypes) {
  Create(march, worker::DogWidth::FirstLoad);
  EXPECT_EQ(Described(main, "KART0325"), KartColumns(26));
  for (const auto& [table, columns] : OtherTables()) EXPECT_EQ(Described(main, table), columns) << table;
  // STOPI0325 comes from the second executor, so it sits in the message database.
  EXPECT_EQ(Described(messages, "STOPI0325"), (Columns{{"ID", "INTEGER"},
                                                       {"POLZ", V(50)},
                                                       {"TEXT", V(100)},
                                                       {"LS", V(20)},
                                                       {"SUMM", V(20)},
                                                       {"POK", V(20)},
                                                       {"TIM", V(20)}}));
  // The message board lives only in the message database, the rest only in the main one.
  EXPECT_TRUE(TableColumns(main, "STOPI0325").empty());
  EXPECT_TRUE(TableColumns(messages, "KART0325").empty());
  // The routine also records its month in period with the id it was given.
  ResultSet period = q.Select({"select id, per from period", {}});
  ASSERT_EQ(period.rows.size(), 1u);
  EXPECT_EQ(period.rows[0][0].Integer(), 1);
  EXPECT_EQ(period.rows[0][1].Text(), "k0325");
}

TEST_F(MonthTablesTest, DogIsWiderWhenMonthClosingMakesTheTable) {
  Create(march, worker::DogWidth::FirstLoad);
  // April is made with month id 2 and the month-closing width.
  worker::CreateMonthTables(
      march.Next(), 2, worker::DogWidth::MonthClosing, [&](const sql::Statement& s) { q.Execute(s); },
      [&](const sql::Statement& s) { mq.Execute(s); });
  EXPECT_EQ(Described(main, "KART0425"), KartColumns(50));
  // 27 characters overflow March's DOG of 26. 27 + 23 = 50 fits April's VARCHAR(50) exactly.
  const std::string dog(27, '7');
  EXPECT_THROW(q.Execute({"insert into kart0325 (id, dog) values (?, ?)", {"1", dog}}), sql::DbError);
  EXPECT_NO_THROW(q.Execute({"insert into kart0425 (id, dog) values (?, ?)", {"1", dog + std::string(23, '8')}}));
}

TEST_F(MonthTablesTest, PlainNamesInAnyCaseReachTheQuotedTables) {
  Create(march, worker::DogWidth::MonthClosing);
  // Table and column names are written in lower, mixed and upper case. Each must resolve to the
  // tables, which the system tables list in upper case.
  q.Execute({"insert into kart0325 (ID, kod, name, saldo) values (?, ?, ?, ?)", {"200001", "10001", "Иванов", "12.5"}});
  q.Execute({"insert into Kart_u0325 (id, kod_ud, pr_nach, i) values (?, ?, ?, ?)", {"200001", "1", "1", "k1"}});
  q.Execute({"update KART0325 set udob=? where Id=?", {"t1ru1d", "200001"}});
  ResultSet rs = q.Select({"SELECT * FROM Kart0325", {}});
  ASSERT_EQ(rs.rows.size(), 1u);
  // The column is looked up once by a lower-case name and once by an upper-case one.
  EXPECT_EQ(rs.rows[0][rs.ColumnIndex("udob")].Text(), "t1ru1d");
  EXPECT_DOUBLE_EQ(rs.rows[0][rs.ColumnIndex("SALDO")].Float(), 12.5);
  EXPECT_EQ(q.Select({"select count(*) from kart_u0325 where id=?", {"200001"}}).rows[0][0].Integer(), 1);
  // The message table is reached only through mq, with its ID bound as the integer 2.
  mq.Execute({"INSERT INTO stopi0325(id     , polz     , text   , tim)  VALUES ( ?,?, ?, ?);",
              {2, "Петрова", "Всем привет", "09:00:00"}});
  EXPECT_EQ(mq.Select({"SELECT * FROM Stopi0325", {}}).rows.size(), 1u);
}

TEST_F(MonthTablesTest, AmountsKeepKopecksAboveWhatAFloatHolds) {
  Create(march, worker::DogWidth::MonthClosing);
  q.Execute({"insert into saldo0325 (ID, kol, summa, id_tarif, pr_nach) values (?, ?, ?, ?, ?)",
             {"200001", "0", "1234567.89", "1", "1"}});
  q.Execute({"insert into plat0325 (ID, SUMMA) values (?, ?)", {"200001", "131072.01"}});
  // 1234567.89 has nine significant digits, more than a single-precision float keeps. Near 131072,
  // which is 2^17, a float's step is 1/64, so .01 would be lost. Both values come back exact from
  // double-precision columns.
  EXPECT_EQ(q.Select({"select summa from saldo0325", {}}).rows[0][0].AsText(), "1234567.89");
  EXPECT_EQ(q.Select({"select summa from plat0325", {}}).rows[0][0].AsText(), "131072.01");
}

TEST_F(MonthTablesTest, AccountKeysAreIndexed) {
  Create(march, worker::DogWidth::MonthClosing);
  // Names are trimmed because the system tables pad them with blanks; like '%0325' keeps only this
  // month's tables.
  ResultSet rs =
      q.Select({"select trim(i.rdb$relation_name) || '.' || trim(s.rdb$field_name) from rdb$indices i "
                "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                "where trim(i.rdb$relation_name) like '%0325' order by 1",
                {}});
  std::vector<std::string> keys;
  for (const auto& row : rs.rows) keys.push_back(row[0].Text());
  // Ten indexed columns, sorted by relation and field. STOPI0325 is absent because it is not in
  // the main database.
  EXPECT_EQ(keys, (std::vector<std::string>{"COUNTS0325.ID", "COUNTS0325.IND_COU", "KART0325.ID", "KART_U0325.I",
                                            "KART_U0325.ID", "NACH0325.ID", "PLAT0325.ID", "SALDO0325.ID",
                                            "TARIF0325.ID", "UDOB0325.ID"}));
  // A tariff's or a norm's id is taken once.
  for (const char* table : {"tarif0325", "udob0325"}) {
    const std::string insert = std::string("insert into ") + table + " (ID) values (?)";
    q.Execute({insert, {"1"}});
    // A second row with id 1 must fail, so ID is unique in both the tariff and the norm table.
    EXPECT_ANY_THROW(q.Execute({insert, {"1"}})) << table;
  }
}

}  // namespace
}  // namespace tv::dbsetup
