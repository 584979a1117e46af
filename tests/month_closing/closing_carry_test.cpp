// The money a closing carries, on a demo with payments closed twice in a row: every account opens the new
// month exactly where it closed the old one, its kind rows in whole kopecks, and the quantity of a paid
// kind row is its amount at the kind's price. A carry rounded per row at three decimals puts accounts a
// kopeck off at the second closing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "data/tables.h"
#include "setup/tool_cli.h"
#include "support/prepared_folder.h"
#include "support/program_on.h"
#include "support/temp_dir.h"
#include "worker/closing/month_closing.h"

namespace tv::worker {
namespace {

namespace fs = std::filesystem;

// The demo made once for a build of the test program; the test closes a copy of it.
void CopyDemo(const fs::path& dir) {
  const fs::path made = test::PreparedFolder("demo of 300 accounts", [](const fs::path& to) {
    std::ostringstream out, err;
    const int status = dbsetup::RunTool({"create", (to / "demo").string(), "--accounts", "300", "--seed", "3"}, out, err);
    if (status != dbsetup::kExitOk) throw std::runtime_error("the demo could not be made: " + err.str());
  });
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    fs::copy_file(made / "demo" / file, dir / file);
}

long long Kopecks(double amount) { return std::llround(amount * 100); }

// Each account's amount in kopecks, by account, as a statement of (id, amount) rows gives it.
std::map<std::string, long long> ByAccount(sql::Query& q, const std::string& statement) {
  std::map<std::string, long long> out;
  for (const auto& row : q.Select({statement, {}}).rows) out[row.at(0).AsText()] = Kopecks(row.at(1).AsNumber().value_or(0));
  return out;
}

std::vector<std::string> Lines(sql::Query& q, const std::string& statement) {
  std::vector<std::string> out;
  for (const auto& row : q.Select({statement, {}}).rows) {
    std::string line;
    for (const Value& v : row) line += v.AsText() + "|";
    out.push_back(line);
  }
  return out;
}

TEST(ClosingCarry, TwoClosingsOpenEveryAccountWhereItClosedInWholeKopecks) {
  test::TempDir dir;
  CopyDemo(dir.Path());
  const auto p = test::ProgramOn(dir.Path(), dir.Path());
  sql::Query& q = p->db.PassTable;
  data::PeriodCode open =
      data::PeriodCode::Require(Lines(q, "select trim(per) from period where id = (select max(id) from period)")
                                    .at(0)
                                    .substr(0, 5));
  ASSERT_GT(q.Select({"select count(*) from " + open.Table("plat"), {}}).rows.at(0).at(0).Integer(), 0)
      << "the demo takes payments";

  for (int closing = 1; closing <= 2; ++closing) {
    SCOPED_TRACE("closing " + std::to_string(closing));
    data::Tables month;
    const ClosingFigures figures = CloseMonth(p->db, open, month);
    const data::PeriodCode& closed = figures.closed;
    const data::PeriodCode& opened = figures.opened;
    // Each account's closing balance from the closed month's rows as the closing's recomputation left them:
    // balances and charges less payments; and as the account's row stores it.
    const auto sum_of = [](const data::PeriodCode& m, const char* table) {
      return "(select coalesce(sum(summa), 0) from " + m.Table(table) + " x where x.id = k.id)";
    };
    const std::map<std::string, long long> closing_balances =
        ByAccount(q, "select k.id, " + sum_of(closed, "saldo") + " + " + sum_of(closed, "nach") + " - " +
                         sum_of(closed, "plat") + " from " + closed.Table("kart") + " k");
    const std::map<std::string, long long> stored_closing =
        ByAccount(q, "select id, saldo from " + closed.Table("kart"));
    const std::map<std::string, long long> openings =
        ByAccount(q, "select k.id, " + sum_of(opened, "saldo") + " from " + opened.Table("kart") + " k");
    ASSERT_EQ(openings.size(), closing_balances.size());
    std::vector<std::string> moved;
    for (const auto& [id, balance] : closing_balances) {
      if (openings.at(id) != balance || stored_closing.at(id) != balance)
        moved.push_back(id + ": closed " + std::to_string(balance) + " (stored " + std::to_string(stored_closing.at(id)) +
                        "), opened " + std::to_string(openings.at(id)));
    }
    EXPECT_EQ(moved, std::vector<std::string>{});

    EXPECT_EQ(Lines(q, "select id, pr_nach, summa from " + opened.Table("saldo") +
                           " where abs(summa * 100 - round(summa * 100, 0)) > 0.000001"),
              std::vector<std::string>{});
    // A paid kind row's quantity is its amount at its price (where the price's code is one tariff's).
    EXPECT_EQ(Lines(q, "select s.id, s.pr_nach, s.kol, s.summa, t.tarif from " + opened.Table("saldo") + " s join " +
                           closed.Table("tarif") + " t on t.kod = s.id_tarif where t.tarif <> 0 and exists (select 1 from " +
                           closed.Table("plat") + " p where p.id = s.id) and (select count(*) from " +
                           closed.Table("tarif") + " c where c.kod = s.id_tarif) = 1 and abs(s.kol - s.summa / t.tarif) > 0.0005001"),
              std::vector<std::string>{});
    open = opened;
    // The second closing has payments of its own to spread: one on every third account.
    if (closing == 1)
      q.Execute({"insert into " + opened.Table("plat") + " (ID, SUMMA, PR_SUB, PS_TXT, RAB_M) select id, 100.01, 'о', '', "
                 "'Петрова' from " + opened.Table("kart") + " where mod(cast(id as bigint), 3) = 0",
                 {}});
  }
}

}  // namespace
}  // namespace tv::worker
