// Two workstations on one database through a server, both logged in as the same user, post payments at
// the same time: every payment is stored, and no two take the same receipt number.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "cards/payment.h"
#include "data/db_settings.h"
#include "data/period_code.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "shared_databases.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace tv::cards {
namespace {

// Fifteen payments on each workstation, 30 in all, so the final counter check expects 41 + 30 =
// 71.
constexpr int kPerWorkstation = 15;

TEST(TwoWorkstations, SameUserPostingAtOnceNeverShareAReceiptNumber) {
  test::FirebirdServer server("kassa-2");
  const test::SharedDatabases shared(server);

  // One vector per thread, each written only by its own thread, so none needs a lock until both
  // threads are joined.
  std::vector<long long> numbers[2];
  auto workstation = [&](int n) {
    test::TempDir folder;
    auto workstation_program = shared.Workstation(folder.Path());
    program::Program& p = *workstation_program;
    // Each workstation loads the periods into its own memory table and moves to the last row
    // before posting, as the cashier does in the import test's fixture.
    auto periods = p.db.PassTable.Open({"select * from period order by ID", {}});
    p.tables.PERIODMemTable.LoadFrom(*periods);
    periods.reset();
    p.tables.PERIODMemTable.Last();
    // Both threads post as user 77, so both draw receipt numbers from the same pass row.
    p.g.polzovatel = "Петрова";
    p.g.polzovatelid = "77";
    for (int i = 0; i < kPerWorkstation; ++i) {
      // The first field is n * 100 + i: 0..14 on workstation 0 and 100..114 on workstation 1, each
      // payment of 10.
      PaymentEntry e{std::to_string(n * 100 + i), "1", "1 Наличные", 10, "10", "05.03.2025", "", "Петрова", "77"};
      numbers[n].push_back(PostPayment(p, e));
    }
    p.db.CloseAll();
  };
  {
    auto setup_program = shared.Workstation(shared.made.Path());
    program::Program& setup = *setup_program;
    // Row 77 is replaced by one whose counter starts at '41', so the expected end value is known.
    setup.db.PassTable.Execute({"delete from pass where ID = 77", {}});
    setup.db.PassTable.Execute({"insert into pass (ID, name, numkvit) values (77, 'Петрова', '41')", {}});
    setup.db.CloseAll();
  }
  {
    std::thread a(workstation, 0);
    std::thread b(workstation, 1);
    a.join();
    b.join();
  }

  std::set<long long> taken;
  for (const auto& own : numbers)
    for (long long number : own) EXPECT_TRUE(taken.insert(number).second) << "number " << number << " twice";
  EXPECT_EQ(taken.size(), 2u * kPerWorkstation);

  auto check_program = shared.Workstation(shared.made.Path());
  program::Program& check = *check_program;
  EXPECT_EQ(check.db.PassTable.Select({"select count(*) from plat0325", {}}).rows[0][0].Integer(),
            2 * kPerWorkstation);
  // A distinct ID_PLAT count equal to the row count shows that no two stored payments share an
  // ID_PLAT.
  EXPECT_EQ(check.db.PassTable.Select({"select count(distinct ID_PLAT) from plat0325", {}}).rows[0][0].Integer(),
            2 * kPerWorkstation);
  EXPECT_EQ(check.db.PassTable.Select({"select numkvit from pass where ID = 77", {}}).rows[0][0].AsText(),
            std::to_string(41 + 2 * kPerWorkstation));
  check.db.CloseAll();
}

}  // namespace
}  // namespace tv::cards
