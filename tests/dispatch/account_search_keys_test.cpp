// The search never filters the account table under a running job: while a job code is handed over or
// running, opening the search panel and "Найти" are refused with a message, and nothing changes.

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

class AccountSearchKeys : public ScreenFixture {};

constexpr const char* kRefused = "1Дождитесь окончания задания: поиск сейчас невозможен.\n";

TEST_F(AccountSearchKeys, RefusedWhileAJobIsHandedOver) {
  program.g.focusPr = "23";
  EXPECT_EQ(Run("key Enter\nmessages\nget focus\nshow poisk\n"),
            std::string(kRefused) + "focus=1\npoisk.Visible=False\n");

  program.g.focusPr.Clear();
  EXPECT_EQ(Run("key Enter\nkey Up\nget focus\nshow Image18\n"), "focus=11\nImage18.Visible=True\n");
  const std::string filter_before = program.tables.KartMemTable.Filter();
  program.g.focusPr = "23";
  EXPECT_EQ(Run("key Enter\nmessages\nget focus\nshow ImGrid\n"),
            std::string(kRefused) + "focus=11\nImGrid.Visible=False\n");
  EXPECT_EQ(program.tables.KartMemTable.Filter(), filter_before);

  // Once the job is over the same key finds every account.
  program.g.focusPr.Clear();
  EXPECT_EQ(Run("key Enter\nget focus\n"), "focus=111\n");
  const std::string found = std::to_string(program.tables.KartMemTable.RecordCount());
  EXPECT_TRUE(Show("Labgrid").starts_with("Найдено лицевых счетов " + found + ".")) << Show("Labgrid");
}

}  // namespace
}  // namespace tv::dispatch::test
