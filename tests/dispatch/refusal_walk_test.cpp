// Every refusal of the menus, the reference books, the users list and the card, walked on the demo company:
// after it the keyboard is where it was (the same control, menu state and card state), and what the operator
// goes on typing, with Enter, reaches no message board. The message line takes typing on the main menu only;
// under a menu, a list or a card it holds the keyboard for their keys alone.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "panel_fixture.h"
#include "setup/tool_cli.h"
#include "support/prepared_folder.h"

namespace tv::dispatch::test {
namespace {

namespace fs = std::filesystem;

void CopyDemo(const fs::path& dir) {
  const fs::path made = tv::test::PreparedFolder("demo of 20 accounts on 13.12.2026", [](const fs::path& to) {
    std::ostringstream out, err;
    const int status = dbsetup::RunTool(
        {"create", (to / "demo").string(), "--accounts", "20", "--seed", "7", "--today", "13.12.2026"}, out, err);
    if (status != dbsetup::kExitOk) throw std::runtime_error("the demo could not be made: " + err.str());
  });
  panels::test::CopyProgramFolder(made / "demo", dir);
}

// Paths from the main menu, as the operator keys them.
constexpr const char* kUsersList = "key Down x4\nkey Enter\nkey Down\nkey Enter\n";
constexpr const char* kSettlements = "key Down x4\nkey Enter\nkey Enter\nkey Down\nkey Enter\n";
constexpr const char* kReceiptBlanks = "key Down x3\nkey Enter\nkey Down x7\nkey Enter\n";
constexpr const char* kStateUpload = "key Down x4\nkey Enter\nkey Down x2\nkey Enter\nkey Down x4\n";
// The card of an account found by its number.
std::string Card(const std::string& kod) {
  return "key Enter\ntype " + kod + "\nkey Enter\nkey Enter\nkey Enter\nwait idle\n";
}

struct Refusal {
  const char* name;
  const char* rights;   // of the demo operator, who logs in after it is set
  const char* before;   // SQL run before the login ("" for none)
  std::string path;     // from the main menu to the key that is refused
  const char* refused;  // that key, and what it takes to be told
  const char* told;     // the refusal as the operator is told it ("" for none: a list that takes no typing)
  // Where the keyboard is after it (control, focus, focKart), when that is not where it was.
  const char* lands = nullptr;
};

std::ostream& operator<<(std::ostream& os, const Refusal& r) { return os << r.name; }

const Refusal kRefusals[] = {
    // Menus.
    {"SearchFindingNothing", "1", "", "key Enter\ntype 99999\nkey Up\n", "key Enter\n",
     "По указанному фильтру лицевых счетов не найдено!", "Edit2\nfocus=111\nfocKart=\n"},
    {"ReceiptBlanksOutOfOrder", "1", "", std::string(kReceiptBlanks) + "type 200\nkey Enter\ntype 100\nkey Enter\n",
     "key Enter\n", "Номер \"до\" меньше номера \"от\""},
    {"StateUploadWithoutItsTemplate", "1", "", kStateUpload, "answer выгрузка.xlsx\nkey Enter\nwait idle\n",
     "Укажите шаблон для выгрузки данных!"},
    // Reference books.
    {"SettlementWithAccountsDeleted", "1", "", std::string(kSettlements) + "key Right\nkey Down\n", "key Enter\n",
     "Обнаружена карточка с текущими параметрами удаление запрещено!"},
    {"SettlementWithoutAName", "1", "", std::string(kSettlements) + "key Enter\nkey Backspace\n", "key Enter\n",
     "Наименование не может быть пустым!"},
    // Users.
    {"UserAddedWithoutTheRight", "3", "", std::string(kUsersList) + "key Right\n", "key Enter\n",
     "У вас недостаточно прав для создания пользователя!"},
    {"UserDeletedWithoutTheRight", "3", "", std::string(kUsersList) + "key Right\nkey Down\n", "key Enter\n",
     "У вас недостаточно прав для удаления пользователя!"},
    {"UserSavedWithoutAPassword", "1", "", std::string(kUsersList) + "key Enter\nkey Enter x3\n", "key Enter\n",
     "Пароль пользователя не может быть пустым!"},
    {"OnlyAdministratorLowered", "1", "", std::string(kUsersList) + "key Enter\nkey Enter x2\ntype 2\nkey Enter\ntype 1234\n",
     "key Enter\n", "Должен остаться хотя бы один пользователь с правами 1!"},
    {"OnlyAdministratorDeleted", "1", "", std::string(kUsersList) + "key Right\nkey Down\n", "key Enter\n",
     "Должен остаться хотя бы один пользователь с правами 1!"},
    // The card.
    {"PaymentOnAnAccountWithoutServices", "1", "delete from kart_u1226 where id = '200002'",
     Card("10002") + "key Down\n", "key Enter\n", "Необходимо указать удобства! "},
    {"AccountWithABalanceDeleted", "1", "", Card("10003") + "key Down x4\nkey Enter\nkey Right\nkey Down\n",
     "key Enter\n", "Для удаления карточки входящее сальдо должно быть нулевым."},
    {"AccountListFocusedInsteadOfTheSearchField", "1", "", "key Enter\nkey Up\nkey Enter\n", "", ""},
};

class RefusalWalk : public panels::test::DrivenProgram, public ::testing::WithParamInterface<Refusal> {
 protected:
  RefusalWalk() : DrivenProgram(CopyDemo) {}

  std::string Where() { return Run("focused\nget focus\nget focKart\n"); }
  std::string Board() { return driver.SqlMes("select count(*) from stopi1226").at(0); }
};

TEST_P(RefusalWalk, KeepsTheKeyboardWhereItWasAndTypingOffTheBoard) {
  const Refusal& r = GetParam();
  driver.Start();
  ASSERT_EQ(Run("wait idle\n"), "");
  driver.Sql(std::string("update pass set prava = '") + r.rights + "' where ID = 1");
  if (*r.before) driver.Sql(r.before);
  ASSERT_EQ(Run("key Enter\ntype 1234\nkey Enter\nwait idle\nget focus\n"), "focus=1\n");
  ASSERT_EQ(Run(r.path + "wait idle\n"), "");
  const std::string where = Where();
  program.g.mes.TakePosted();
  const std::string board = Board();

  ASSERT_EQ(Run(r.refused), "");
  EXPECT_EQ(Run("messages\n"), *r.told ? "1" + std::string(r.told) + "\n" : "");
  EXPECT_EQ(Where(), r.lands ? r.lands : where);
  EXPECT_EQ(Show("Edit2", "ReadOnly"), "True");

  // What the operator meant for the panel that did not open, or for the field the keyboard stays in.
  ASSERT_EQ(Run("type Иванов 12092 55,55\nkey Enter\nwait idle\n"), "");
  EXPECT_EQ(Board(), board);
  EXPECT_EQ(Show("Edit2"), "");
}

INSTANTIATE_TEST_SUITE_P(EveryRefusal, RefusalWalk, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tv::dispatch::test
