// Two workstations on one database through a server print act sets at the same time, each on the number
// its panel offered: every set gets a number of its own and aktnum ends past all of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

#include "panels/act_number.h"
#include "program/program.h"
#include "shared_databases.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace tv::panels {
namespace {

constexpr int kSetsPerWorkstation = 15;

TEST(TwoWorkstations, ActSetsPrintedAtOnceNeverShareANumber) {
  test::FirebirdServer server("akt-2");
  const test::SharedDatabases shared(server);
  {
    auto setup = shared.Workstation(shared.made.Path());
    setup->db.PassTable.Execute({"update last set aktnum = '0100'", {}});
    setup->db.CloseAll();
  }

  std::vector<int> numbers[2];
  auto workstation = [&](int n) {
    test::TempDir folder;
    auto workstation_program = shared.Workstation(folder.Path());
    program::Program& p = *workstation_program;
    // Both panels offered 100 and the operators left it as it was.
    for (int i = 0; i < kSetsPerWorkstation; ++i)
      numbers[n].push_back(ReserveActNumber(p.db.DataConnection, p.db.PassTable, "100", "100", {"1", "10001"}).number);
    p.db.CloseAll();
  };
  {
    std::thread a(workstation, 0);
    std::thread b(workstation, 1);
    a.join();
    b.join();
  }

  std::set<int> taken;
  for (const auto& own : numbers)
    for (int number : own) EXPECT_TRUE(taken.insert(number).second) << "number " << number << " twice";
  ASSERT_EQ(taken.size(), 2u * kSetsPerWorkstation);
  EXPECT_EQ(*taken.begin(), 100);
  EXPECT_EQ(*taken.rbegin(), 100 + 2 * kSetsPerWorkstation - 1);

  auto check_program = shared.Workstation(shared.made.Path());
  program::Program& check = *check_program;
  EXPECT_EQ(check.db.PassTable.Select({"select aktnum from last", {}}).rows[0][0].AsText(),
            std::to_string(100 + 2 * kSetsPerWorkstation));
  check.db.CloseAll();
}

}  // namespace
}  // namespace tv::panels
