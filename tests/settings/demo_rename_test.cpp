// A street of the demo company renamed: exactly the accounts that a query of their street code names get
// the new address, street name and code; every other account keeps its row.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/selected_month.h"
#include "data/text_helpers.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/connection.h"
#include "program/program.h"
#include "settings/address_rewrite.h"
#include "setup/demo_company.h"
#include "setup/program_folder.h"
#include "support/temp_dir.h"

namespace tv::settings {
namespace {

TEST(DemoRename, ARenamedStreetChangesExactlyItsAccounts) {
  tv::test::TempDir dir;
  dbsetup::DemoOptions options;
  // The demo company has 300 accounts. Its month k0325 is the one whose kart0325 table is read
  // below.
  options.accounts = 300;
  options.seed = 11;
  options.today = dbsetup::MakeDay(2025, 3, 15);
  {
    // The folder object lives only in this block, so its databases are finished before the program
    // opens them.
    dbsetup::NewProgramFolder folder(dir.Path());
    folder.CreateDatabases(data::PeriodCode::Require("k0325"));
    dbsetup::WriteDemoCompany(folder.Main(), dbsetup::GenerateDemoCompany(options));
    folder.Finish();
  }
  program::Program p(dir.Path(), std::make_unique<speech::RecordingVoice>());
  p.db.Configure((dir.Path() / dbsetup::kMainDatabaseFile).string(),
                 (dir.Path() / dbsetup::kMessageDatabaseFile).string(), {});
  sql::Query& q = p.db.PassTable;
  {
    auto periods = q.Open({"select * from period order by ID", {}});
    // The period table is loaded into memory so that its open period can be selected.
    p.tables.PERIODMemTable.LoadFrom(*periods);
  }
  data::SelectOpenPeriod(p.tables.PERIODMemTable);

  // The street with the most accounts, and its settlement.
  const auto street = q.Select({"select first 1 u.kod, u.name, n.ID, n.name from ulic u join np n on n.ID = u.punkt "
                                "join kart0325 k on k.kod_ul = u.kod group by u.kod, u.name, n.ID, n.name "
                                "order by count(*) desc",
                                {}});
  ASSERT_EQ(street.rows.size(), 1u);
  // The street with the most accounts is taken so the rewrite touches many rows. Its row gives the
  // street code, its name, and the settlement's id and name.
  const std::string kod = street.rows[0][0].AsText();
  const std::string old_name = street.rows[0][1].AsText();
  const std::string settlement_id = street.rows[0][2].AsText();
  const std::string settlement = street.rows[0][3].AsText();

  std::set<std::string> named;
  for (const auto& r : q.Select({"select ID from kart0325 where kod_ul = ?", {kod}}).rows) named.insert(r[0].AsText());
  // More than three accounts, so the check covers a real group.
  ASSERT_GT(named.size(), 3u);
  // Address, street code and street name of every account before the rewrite, keyed by ID.
  std::map<std::string, std::vector<std::string>> before;
  for (const auto& r : q.Select({"select ID, adr, kod_ul, uli from kart0325", {}}).rows)
    before[r[0].AsText()] = {r[1].AsText(), r[2].AsText(), r[3].AsText()};

  {
    sql::Transaction t(p.db.DataConnection);
    // The old and new street codes are both kod, so only the address and the street name change.
    // The transaction is committed before the rows are read again.
    RewriteStreetAccounts(q, data::PeriodCode::Require("k0325"), kod, settlement_id, kod, "Новая");
    t.Commit();
  }

  std::set<std::string> changed;
  for (const auto& r : q.Select({"select ID, adr, kod_ul, uli from kart0325", {}}).rows) {
    const std::string id = r[0].AsText();
    const std::vector<std::string> now = {r[1].AsText(), r[2].AsText(), r[3].AsText()};
    // Unchanged rows are skipped. Every changed row must be one the query named, by the final
    // comparison.
    if (now == before[id]) continue;
    changed.insert(id);
    std::string expected = before[id][0];
    // The address holds the old street as a space, ulper's text for the name, then the name, and
    // it must become " ул. Новая". If that text is absent, find gives npos and replace throws
    // std::out_of_range, failing the test.
    const std::string old_street = " " + data::ulper(old_name) + old_name;
    expected.replace(expected.find(old_street), old_street.size(), " ул. Новая");
    EXPECT_EQ(now, (std::vector<std::string>{expected, kod, "Новая"})) << id;
  }
  // Equal sets: every named account changed, and no other one did.
  EXPECT_EQ(changed, named);
}

}  // namespace
}  // namespace tv::settings
