// The fixed tables of the main database: every column that the program reads or writes, with types that
// take what it stores, reached by the statements as the program words them.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "setup/schema.h"
#include "setup/schema_info.h"
#include "support/fresh_database.h"

namespace tv::dbsetup {
namespace {

// Each test gets a fresh database with the fixed tables created and their single rows inserted, so
// last and sms already hold the row that the unconditioned updates change.
class FixedTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.Configure(test::FreshDatabase(dir), test::EmbeddedCredentials());
    CreateFixedTables(conn);
    InsertSingleRows(conn);
  }
  // Maps each column name to the type text TableColumns reports, such as VARCHAR(20) or INTEGER.
  std::map<std::string, std::string> Types(const std::string& table) {
    std::map<std::string, std::string> out;
    for (const TableColumn& c : TableColumns(conn, table)) out[c.name] = c.type;
    return out;
  }
  long long Count(const std::string& sql) { return q.Select({sql, {}}).rows.at(0).at(0).Integer(); }

  test::TempDir dir;
  sql::Connection conn{"DataConnection"};
  sql::Query q{"PassTable", conn};
};

// Names are upper case, as the system tables hold them. Sets are compared, so column order does
// not matter, but an extra or missing column fails.
TEST_F(FixedTablesTest, EachTableHasTheColumnsTheProgramUses) {
  const std::map<std::string, std::set<std::string>> expected = {
      {"PERIOD", {"ID", "PER"}},
      {"PASS", {"ID", "NAME", "DOLJ", "PRAVA", "PAS", "NUMKVIT"}},
      {"LAST", {"PRED",   "PREDPRI", "ADRES",   "ADRESALL", "FIODIR", "DIR",    "GBUH",   "FABO", "TELFIZ",
                "TELUR",  "INN",     "KPP",     "BANK",     "KCOUN",  "RC",     "BIK",    "MAIL", "OGRN",
                "DOGNUM", "IDDOG",   "DATADOG", "USL",      "TOKEN",  "AKTNUM", "DOLGSMS"}},
      {"SMS", {"LOG", "PAS", "ST"}},
      {"GRAF", {"MES", "NACH", "OPL"}},
      {"FIAS", {"ID", "PASP", "ELS", "FIAS", "SNILS", "INN", "UN1", "UN2"}},
      {"NEW_TABLE", {"ID", "DAT", "TX", "ZNACH", "OPER", "DEI"}},
      {"PRIBUCH", {"ID", "PRIB"}},
      {"KORR", {"ID", "KOD", "NAME", "KVIT"}},
      {"RAION", {"ID", "NAME"}},
      {"NP", {"ID", "NAME"}},
      {"ROUTE", {"ID", "NAME"}},
      {"KONT", {"ID", "NAME", "TEL"}},
      {"ULIC", {"ID", "KOD", "NAME", "PUNKT"}},
      {"VID_NACHIS", {"ID", "NAME", "EI"}},
      {"MODEL_PRIBOR", {"ID", "NAME"}},
      {"MESTO", {"ID", "NAME"}},
  };
  // A table that is not found gives an empty set, which fails against its expected columns.
  for (const auto& [table, columns] : expected) {
    std::set<std::string> actual;
    for (const TableColumn& c : TableColumns(conn, table)) actual.insert(c.name);
    EXPECT_EQ(actual, columns) << table;
  }
}

TEST_F(FixedTablesTest, TypesFitWhatIsStored) {
  struct Case {
    const char* table;
    const char* column;
    const char* type;
  } cases[] = {
      // Ids of reference rows are whole numbers (the smallest free one is taken); the months order by number.
      {"PERIOD", "ID", "INTEGER"},
      {"PASS", "ID", "INTEGER"},
      {"KORR", "ID", "INTEGER"},
      {"RAION", "ID", "INTEGER"},
      {"NP", "ID", "INTEGER"},
      {"ROUTE", "ID", "INTEGER"},
      {"KONT", "ID", "INTEGER"},
      {"ULIC", "ID", "INTEGER"},
      {"VID_NACHIS", "ID", "INTEGER"},
      {"MODEL_PRIBOR", "ID", "INTEGER"},
      {"MESTO", "ID", "INTEGER"},
      {"PRIBUCH", "ID", "INTEGER"},
      // An argon2id hash string is up to 127 characters.
      {"PASS", "PAS", "VARCHAR(128)"},
      // The operator's name goes into the payments' 20-character operator column.
      {"PASS", "NAME", "VARCHAR(20)"},
      // Street code and settlement id go into kart's 5-character KOD_UL and NP, names into its 50-character
      // ULI and NPI.
      {"ULIC", "KOD", "VARCHAR(5)"},
      {"ULIC", "PUNKT", "VARCHAR(5)"},
      {"ULIC", "NAME", "VARCHAR(50)"},
      {"NP", "NAME", "VARCHAR(50)"},
      {"KORR", "KOD", "VARCHAR(1)"},
      {"GRAF", "NACH", "DOUBLE PRECISION"},
      {"GRAF", "OPL", "DOUBLE PRECISION"},
      {"FIAS", "ID", "VARCHAR(11)"},
      {"NEW_TABLE", "ID", "VARCHAR(15)"},
  };
  // Each table's columns are read once, on its first case, and reused for the rest.
  std::map<std::string, std::map<std::string, std::string>> types;
  for (const Case& c : cases) {
    if (!types.count(c.table)) types[c.table] = Types(c.table);
    // A column that does not exist reads as an empty type through operator[], so it fails with
    // table.column in the message.
    EXPECT_EQ(types[c.table][c.column], c.type) << c.table << "." << c.column;
  }
}

TEST_F(FixedTablesTest, StatementsAsTheProgramWordsThemReachTheTables) {
  // Texts as the program builds them, with every outside value as a parameter; letter case as written.
  const sql::Statement statements[] = {
      {"insert into period (ID,      per)  VALUES ( ?, ?);", {"1", "k0325"}},
      {"insert into Raion (ID, name)  VALUES ( ?, ?);", {"1", "Население"}},
      {"update Raion set name=? where ID=?", {"Бюджет", "1"}},
      {"insert into np (ID, name)  VALUES ( ?, ?);", {"2", "Сосновка"}},
      {"insert into route (id, name)  VALUES ( ?,?);", {"3", "Участок 1"}},
      {"insert into kont (ID, name)  VALUES ( ?, ?);", {"4", "Петрова А.С."}},
      {"insert into ulic (ID, name, kod, punkt)  VALUES ( ?, ?, ?, ?);", {"5", "Лесная", "40", "2"}},
      {"update ulic set name=?,punkt=? where ID=?", {"Садовая", "2", "5"}},
      {"insert into vid_nachis (ID, name,ei)  VALUES ( ?, ?, ?);", {"1", "Холодное водоснабжение", "м³"}},
      {"insert into pribuch (id, prib)  VALUES ( ?, ?);", {"1", "ХВС"}},
      {"insert into model_pribor (ID, name)  VALUES ( ?, ?);", {"1", "СВК-15"}},
      {"insert into mesto (ID, name)  VALUES ( ?, ?);", {"1", "Кухня"}},
      {"insert into pass (ID, name, dolj, prava, pas, numkvit)  VALUES ( ?, ?, ?, ?, ?, ?);",
       {"1", "Петрова", "Кассир", "1", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA", "0"}},
      {"update pass set numkvit=? where name=?", {"42", "Петрова"}},
      {"update last set pred=?", {"МУП \"Водоканал\""}},
      {"update last set aktnum=?", {"13"}},
      {"update sms set log=?", {"login"}},
      {"update sms set st=?", {"0100"}},
      {"insert into graf(mes     , nach     , opl)  VALUES ( ?,?, ?);", {"Март 2025", "123456", "120000"}},
      {"insert into fias (ID,      pasp, els,     fias,   snils,    inn)  VALUES ( ?, ?, ?,?,?,?);",
       {"10001", "0412 345678", "12АБ345678", "", "123-456-789 01", "245012345678"}},
      {"update fias set fias=?,UN1=?,UN2=? where Id=?", {"3f1c2a64-9d0e-4b7a-8c55-1e2f3a4b5c6d", "u1", "u2", "10001"}},
      {"insert into NEW_TABLE (ID,      dat, tx,     znach,   oper,    dei)  VALUES ( ?, ?, ?,?,?,?);",
       {"200001", "05.03.2025", "", "100.50", "Петрова", "Оплата о Касса"}},
      {"insert into NEW_TABLE (ID,      dat, oper,    dei)  VALUES ( ?, ?, ?,?);",
       {"200001", "05.03.2025", "Петрова", "Извещение о задолженности в сумме 5000.00"}},
  };
  // Every statement must run, and its text is printed on failure. Ids and numbers are bound as
  // strings, so the database must convert them into integer and double columns. The second
  // NEW_TABLE insert reuses id 200001, so that column must take duplicates.
  for (const sql::Statement& s : statements) EXPECT_NO_THROW(q.Execute(s)) << s.text;
  // Names are written in the mixed case the program uses, and unquoted they must still reach the
  // upper-case tables.
  for (const char* table : {"Korr", "model_pribor", "vid_nachis", "graf", "sms", "Kont", "mesto", "pribuch", "np",
                            "ulic", "route", "raion", "last", "pass", "period", "Fias", "NEW_TABLE"})
    EXPECT_NO_THROW(q.Select({std::string("SELECT * FROM ") + table, {}})) << table;

  // The one-row tables are updated without a condition: still one row, holding the new values.
  ResultSet last = q.Select({"select pred, aktnum from last", {}});
  // Still one row after two unconditioned updates, holding the last values set.
  ASSERT_EQ(last.rows.size(), 1u);
  EXPECT_EQ(last.rows[0][0].Text(), "МУП \"Водоканал\"");
  EXPECT_EQ(last.rows[0][1].Text(), "13");
  ResultSet sms = q.Select({"select log, st from sms", {}});
  ASSERT_EQ(sms.rows.size(), 1u);
  EXPECT_EQ(sms.rows[0][1].Text(), "0100");
  // Quoted text goes into the numeric columns as the database converts literals.
  EXPECT_DOUBLE_EQ(q.Select({"select nach from graf", {}}).rows[0][0].Float(), 123456);
  // Only the second NEW_TABLE insert leaves out both tx and znach; the first sets znach to 100.50,
  // so exactly one row matches.
  EXPECT_EQ(Count("select count(*) from NEW_TABLE where tx is null and znach is null"), 1);
}

TEST_F(FixedTablesTest, BadValuesAreRefusedWithTheDatabaseMessage) {
  struct Case {
    sql::Statement statement;
    const char* why;
  } cases[] = {
      {{"insert into Raion (ID, name)  VALUES ( ?, ?);", {"abc", "Бюджет"}}, "text in an integer id"},
      {{"insert into pass (ID, name, dolj, prava, pas, numkvit)  VALUES ( ?, ?, ?, ?, ?, ?);",
        {"1", "Очень длинное имя оператора", "", "1", "x", "0"}},
       "operator name wider than the payments' operator column"},
      {{"insert into korr (ID, kod, name, kvit) values (?, ?, ?, ?)", {"1", "об", "Касса", "*"}},
       "payment kind code of two characters"},
      {{"insert into ulic (ID, name, kod, punkt)  VALUES ( ?, ?, ?, ?);", {"1", "Лесная", "123456", "1"}},
       "street code wider than kart's KOD_UL"},
  };
  // A bad statement must throw DbError with a non-empty message; reaching ADD_FAILURE means the
  // database accepted it. The operator name is 27 characters against VARCHAR(20), the street code
  // 6 against VARCHAR(5), and the kind code 2 against VARCHAR(1).
  for (const Case& c : cases) {
    try {
      q.Execute(c.statement);
      ADD_FAILURE() << "accepted: " << c.why;
    } catch (const sql::DbError& e) {
      EXPECT_FALSE(std::string(e.what()).empty()) << c.why;
    }
  }
  // The sum is zero, so no refused insert left a row in any of the four tables.
  EXPECT_EQ(Count("select count(*) from raion") + Count("select count(*) from pass") +
                Count("select count(*) from korr") + Count("select count(*) from ulic"),
            0);
}

TEST_F(FixedTablesTest, MonthsOrderAsNumbers) {
  // The ids go in out of order. Integer ids sort as 1, 2, 9, 10, 11, where text ids would sort as
  // 1, 10, 11, 2, 9.
  for (int id : {10, 2, 1, 11, 9})
    q.Execute({"insert into period (ID,      per)  VALUES ( ?, ?);", {std::to_string(id), "k0125"}});
  ResultSet rs = q.Select({"select id from period order by id", {}});
  std::vector<long long> ids;
  for (const auto& row : rs.rows) ids.push_back(row[0].Integer());
  EXPECT_EQ(ids, (std::vector<long long>{1, 2, 9, 10, 11}));
}

TEST_F(FixedTablesTest, CardLookupsUseIndexes) {
  // Lists the indexed columns from the rdb$ system tables, which hold relation names in upper
  // case, hence the parameter NEW_TABLE.
  ResultSet rs =
      q.Select({"select trim(s.rdb$field_name) from rdb$indices i join rdb$index_segments s "
                "on s.rdb$index_name = i.rdb$index_name where i.rdb$relation_name = ?",
                {"NEW_TABLE"}});
  // NEW_TABLE has exactly one indexed column, its ID.
  ASSERT_EQ(rs.rows.size(), 1u);
  EXPECT_EQ(rs.rows[0][0].Text(), "ID");
}

// A whole-line comment is dropped, even when indented or holding a semicolon, while an inline --
// after code stays. Blank lines and leading indentation go, each part keeps its closing semicolon,
// and the last statement needs none.
TEST(SplitSqlScript, StatementsEndAtSemicolonsAndCommentLinesAreDropped) {
  const auto parts = SplitSqlScript(
      "-- heading; with a semicolon\n"
      "CREATE TABLE a (\n"
      "  x INTEGER -- not a comment line, kept\n"
      ");\n"
      "\n"
      "   -- indented comment\n"
      "CREATE INDEX i ON a (x);\n"
      "CREATE TABLE b (y INTEGER)");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "CREATE TABLE a (\nx INTEGER -- not a comment line, kept\n);");
  EXPECT_EQ(parts[1], "CREATE INDEX i ON a (x);");
  EXPECT_EQ(parts[2], "CREATE TABLE b (y INTEGER)");
}

}  // namespace
}  // namespace tv::dbsetup
