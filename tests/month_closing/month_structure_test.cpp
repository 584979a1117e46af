// A month is made alike whoever makes it: the month a closing opens and the month a first load makes hold
// the tables, columns, keys, indexes and triggers that the month maker of a new program folder gives, as
// the system tables of both databases describe them. The first load's contract column is narrower, as
// its month maker's is.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "billing_fixture.h"
#include "data/period_code.h"
#include "platform/sql/query.h"
#include "setup/schema.h"
#include "support/fresh_database.h"
#include "support/temp_dir.h"
#include "worker/closing/month_closing.h"
#include "worker/exchange/first_load_month.h"
#include "worker/month/month_tables.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;
using Lines = std::vector<std::string>;

// One line per table, column, constraint, index segment and trigger of the month's tables in one database,
// the month's suffix written MMYY and the engine's own numbered names (RDB$..., INTEG_...) left out, sorted.
Lines Describe(sql::Query& q, const std::string& database, const data::PeriodCode& month) {
  const Value ours("%" + month.Suffix());
  Lines out;
  const auto add = [&](const std::string& statement) {
    for (const auto& row : q.Select({statement, {ours}}).rows) {
      std::string line = database;
      for (const Value& v : row) {
        std::string text = v.IsNull() ? std::string("-") : v.AsText();
        text.erase(text.find_last_not_of(' ') + 1);  // the engine pads the words of the statement
        line += " " + text;
      }
      for (size_t at; (at = line.find(month.Suffix())) != std::string::npos;) line.replace(at, 4, "MMYY");
      out.push_back(line);
    }
  };
  add("select 'table', trim(r.rdb$relation_name), coalesce(r.rdb$relation_type, 0) from rdb$relations r "
      "where coalesce(r.rdb$system_flag, 0) = 0 and trim(r.rdb$relation_name) like ?");
  add("select 'column', trim(rf.rdb$relation_name), rf.rdb$field_position, trim(rf.rdb$field_name), f.rdb$field_type, "
      "coalesce(f.rdb$field_sub_type, 0), f.rdb$field_length, coalesce(f.rdb$character_length, 0), "
      "coalesce(f.rdb$field_scale, 0), coalesce(f.rdb$field_precision, 0), coalesce(f.rdb$character_set_id, -1), "
      "coalesce(rf.rdb$collation_id, f.rdb$collation_id, -1), coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0), "
      "iif(rf.rdb$default_source is null and f.rdb$default_source is null, 'no default', 'default') "
      "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
      "where trim(rf.rdb$relation_name) like ?");
  add("select 'constraint', trim(c.rdb$relation_name), trim(c.rdb$constraint_type), "
      "iif(c.rdb$index_name starting with 'RDB$', 'RDB$', trim(c.rdb$index_name)), trim(cc.rdb$trigger_name) "
      "from rdb$relation_constraints c left join rdb$check_constraints cc "
      "on cc.rdb$constraint_name = c.rdb$constraint_name where trim(c.rdb$relation_name) like ?");
  add("select 'index', trim(i.rdb$relation_name), iif(i.rdb$index_name starting with 'RDB$', 'RDB$', "
      "trim(i.rdb$index_name)), coalesce(i.rdb$unique_flag, 0), coalesce(i.rdb$index_type, 0), "
      "coalesce(i.rdb$index_inactive, 0), i.rdb$segment_count, iif(i.rdb$expression_blr is null, 'on columns', "
      "'on an expression'), coalesce(trim(i.rdb$foreign_key), '-'), s.rdb$field_position, trim(s.rdb$field_name) "
      "from rdb$indices i left join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
      "where trim(i.rdb$relation_name) like ?");
  add("select 'trigger', trim(t.rdb$relation_name), trim(t.rdb$trigger_name), t.rdb$trigger_type, "
      "coalesce(t.rdb$trigger_inactive, 0) from rdb$triggers t "
      "where coalesce(t.rdb$system_flag, 0) = 0 and trim(t.rdb$relation_name) like ?");
  std::sort(out.begin(), out.end());
  return out;
}

// Both databases' lines.
Lines DescribeBoth(sql::Query& main, sql::Query& messages, const data::PeriodCode& month) {
  Lines out = Describe(main, "DATA", month);
  const Lines board = Describe(messages, "MES", month);
  out.insert(out.end(), board.begin(), board.end());
  return out;
}

// The lines only one side has, marked with the side: empty when the two agree.
Lines Differences(const Lines& got, const Lines& made) {
  Lines out;
  for (const std::string& line : got)
    if (std::find(made.begin(), made.end(), line) == made.end()) out.push_back("only here:  " + line);
  for (const std::string& line : made)
    if (std::find(got.begin(), got.end(), line) == got.end()) out.push_back("only made:  " + line);
  return out;
}

// A month as the month maker of a new program folder makes it, in databases of its own.
Lines MadeMonth(DogWidth dog) {
  const data::PeriodCode month = data::PeriodCode::Require("k0132");
  test::TempDir dir;
  sql::Connection main("DataConnection"), messages("SMSCON");
  main.Configure(test::FreshDatabase(dir), test::EmbeddedCredentials());
  messages.Configure(test::FreshDatabase(dir, "MES.FDB"), test::EmbeddedCredentials());
  dbsetup::CreateFixedTables(main);
  sql::Query q("PassTable", main), mq("smstab", messages);
  CreateMonthTables(month, 1, dog, [&q](const sql::Statement& s) { q.Execute(s); },
                    [&mq](const sql::Statement& s) { mq.Execute(s); });
  Lines made = DescribeBoth(q, mq, month);
  main.Close();
  messages.Close();
  return made;
}

TEST(MonthStructure, AClosingsMonthAndAFirstLoadsAreTheMonthMakersTableByTableAndKeyByKey) {
  const Lines made = MadeMonth(DogWidth::MonthClosing);
  // The comparison has something to compare: the nine tables, and the board's key among the indexes.
  EXPECT_EQ(std::count_if(made.begin(), made.end(), [](const std::string& l) { return l.find(" table ") != std::string::npos; }),
            9);
  EXPECT_NE(std::find(made.begin(), made.end(), "MES index STOPIMMYY UX_STOPIMMYY_ID 1 0 0 1 on columns - 0 ID"),
            made.end());

  {
    SCOPED_TRACE("closing");
    BillingFixture f("k0430");
    f.Put({.id = "431", .services = {{"1", "1", "1"}}, .meters = {{"1", "m431", "01.01.2020", "01.01.2030", "5", "9"}},
           .saldo_rows = {{"1", 2, 80}}, .payments = {{30, "о"}}});
    data::Tables month;
    const ClosingFigures closed = CloseMonth(f.P().db, data::PeriodCode::Require("k0430"), month);
    EXPECT_EQ(Differences(DescribeBoth(f.P().db.PassTable, f.P().db.smstab, closed.opened), made), Lines{});
  }
  {
    SCOPED_TRACE("first load");
    BillingFixture f("k0431");
    const FirstLoadMonth loaded = PrepareFirstLoadMonth(
        f.P().db, std::chrono::year_month_day{std::chrono::year{2031}, std::chrono::May, std::chrono::day{1}});
    ASSERT_TRUE(loaded.created);
    EXPECT_EQ(Differences(DescribeBoth(f.P().db.PassTable, f.P().db.smstab, loaded.open),
                          MadeMonth(DogWidth::FirstLoad)),
              Lines{});
  }
}

}  // namespace
}  // namespace tv::worker
