// The users list of the settings menu: what each rights level may add, change and delete, passwords kept
// as hashes and never shown, and the last user with rights "1" kept.

#include <string>
#include <vector>

#include "app/login/login_user.h"
#include "books_fixture.h"
#include "data/db_settings.h"
#include "data/password_hash.h"
#include "platform/os/ini_file.h"
#include "settings/messages.h"

namespace tv::dispatch::test {
namespace {

using Strings = std::vector<std::string>;

class UsersList : public BooksFixture {
 protected:
  UsersList() {
    program.form.SetSize(1920, 1000);
    OpenSettings();
  }
  void OpenList() { ASSERT_EQ(Run("key Down\nkey Enter\nget focus\n"), "focus=520\n"); }
  std::string StoredPassword(const std::string& id) {
    return Rows("select pas from pass where ID = " + id).at(0);
  }
  Strings Users() { return Rows("select ID, name, dolj, prava, numkvit from pass order by ID"); }
  void SetServicePassword(const std::string& password) {
    os::IniFile ini = os::IniFile::Load(program.Folder() / data::kIniFileName);
    ini.Set(data::kServicePasswordKey, password);
    ini.Save(program.Folder() / data::kIniFileName);
  }
};

TEST_F(UsersList, TheListShowsEveryUserButNoPassword) {
  OpenList();
  EXPECT_EQ(Show("Label244", "Text"), "Пользователи");
  EXPECT_EQ(Grid(4, 7), (Strings{"1|Смирнова|Инженер||1||1", "2|Иванова|Кассир||2||2", "3|Петров|Контролер||3||3",
                                 "||||||"}));
  EXPECT_EQ(program.form.StringGrid10.Cells(2, 0), "Должность");
  EXPECT_EQ(Get("spravi"), "4");
  // Three users on a form 1000 high: 20 a row + 100, the grid 20 a row + 40.
  EXPECT_EQ(Show("imsprav", "Height"), "160");
  EXPECT_EQ(Show("StringGrid10", "Height"), "100");
  // Opening a user: the password field is empty, masked, whatever is stored.
  EXPECT_EQ(Run("key Down\nkey Enter\nshow Edit104\nshow Edit105\nshow Edit107\nshow Edit108\nshow Edit109\n"
                "show Edit109 Password\nshow Label249 Text\nshow Image327 Height\nfocused\n"),
            "Edit104.Text=2\nEdit105.Text=Иванова\nEdit107.Text=Кассир\nEdit108.Text=2\nEdit109.Text=\n"
            "Edit109.Password=True\nLabel249.Text=          Пользователь\nImage327.Height=169\nEdit105\n");
  EXPECT_EQ(Run("key Esc\nshow Edit105\nkey Esc\nget focus\nshow imsprav\nshow Label249 Text\n"),
            "Edit105.Text=\nfocus=52\nimsprav.Visible=False\nLabel249.Text=         Наименование\n");
}

// The list's grid walks as a book's does: the page keys, Home and End over the users, whatever the message
// line holds.
TEST_F(UsersList, PageKeysHomeAndEndWalkTheList) {
  OpenList();
  const std::string row = "show StringGrid10 Row\n";
  // Letters typed under the list reach no line, and End still walks the list after them.
  EXPECT_EQ(Run("key End\n" + row + "key Home\n" + row + "key PageDown\n" + row + "key PageUp\n" + row +
                "type abc\nkey End\n" + row + "show Edit2\n"),
            "StringGrid10.Row=3\nStringGrid10.Row=1\nStringGrid10.Row=3\nStringGrid10.Row=1\nStringGrid10.Row=3\n"
            "Edit2.Text=\n");
}

TEST_F(UsersList, AnAdministratorAddsAUserWhoCanLogIn) {
  Sql("insert into pass (ID, name, dolj, prava, pas, numkvit) values (5, 'Орлов', 'Мастер', '3', 'x', '0')");
  OpenList();
  EXPECT_EQ(Run("key Right\nget focus\nshow Image332\nkey Enter\nshow Edit104\nshow Label245 Text\n"),
            "focus=5201\nImage332.Visible=True\nEdit104.Text=4\nLabel245.Text=ПОЛЬЗОВАТЕЛИ\n");
  EXPECT_EQ(Run("type Сидорова\nkey Enter\ntype Кассир\nkey Enter\ntype 2\nkey Down\ntype Secret\nkey Enter\n"
                "show Image327\nfocused\nshow Edit109\nget spravi\n"),
            "Image327.Visible=False\nEdit2\nEdit109.Text=\nspravi=6\n");
  EXPECT_EQ(Users(), (Strings{"1|Смирнова|Инженер|1|5", "2|Иванова|Кассир|2|7", "3|Петров|Контролер|3|0",
                              "4|Сидорова|Кассир|2|0", "5|Орлов|Мастер|3|0"}));
  const std::string stored = StoredPassword("4");
  EXPECT_TRUE(data::IsPasswordHash(stored));
  EXPECT_TRUE(data::PasswordMatches("secret", stored));
  EXPECT_EQ(program.form.StringGrid10.Cells(1, program.form.StringGrid10.Row()), "Сидорова");
  // The login finds her by the password typed in any letter case.
  const auto user = login::FindLoginUser(program, "SECRET");
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->name, "Сидорова");
  EXPECT_EQ(user->prava, "2");
  EXPECT_EQ(user->id, "4");
}

TEST_F(UsersList, APasswordAnotherUserHasIsRefusedAndNothingIsStored) {
  OpenList();
  // A new user with the administrator's password, in another letter case: the login would find the
  // administrator by it.
  EXPECT_EQ(Run("key Right\nkey Enter\ntype Сидорова\nkey Enter\ntype Кассир\nkey Enter\ntype 2\nkey Down\n"
                "type 1234\nkey Enter\nshow Image327\nfocused\n"),
            "Image327.Visible=True\nEdit109\n");
  EXPECT_EQ(Messages(), "1Такой пароль уже есть у другого пользователя: задайте другой!\n");
  EXPECT_EQ(Users().size(), 3u);
  // Any other password is taken.
  EXPECT_EQ(Run("type 5678\nkey Enter\nshow Image327\n"), "Image327.Visible=False\n");
  EXPECT_EQ(Users().size(), 4u);
}

TEST_F(UsersList, TheServicePasswordIsNoNewUsersPasswordInAnyLetterCase) {
  SetServicePassword("Sluzhba7");
  OpenList();
  EXPECT_EQ(Run("key Right\nkey Enter\ntype Сидорова\nkey Enter\ntype Кассир\nkey Enter\ntype 2\nkey Down\n"
                "type SLUZHBA7\nkey Enter\nshow Image327\nfocused\n"),
            "Image327.Visible=True\nEdit109\n");
  EXPECT_EQ(Messages(), "1Такой пароль уже есть у другого пользователя: задайте другой!\n");
  EXPECT_EQ(Users().size(), 3u);
}

TEST_F(UsersList, ACashierCannotTakeTheServicePasswordAndWithItTheServiceAccountsRights) {
  SetServicePassword("Sluzhba7");
  const std::string before = StoredPassword("2");
  LogInAs("2");
  OpenList();
  const std::string own_password = "key Down\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype sluzhba7\nkey Enter\n";
  EXPECT_EQ(Run(own_password + "show Image327\nfocused\nshow Edit109\n"),
            "Image327.Visible=True\nEdit109\nEdit109.Text=sluzhba7\n");
  EXPECT_EQ(Messages(), "1Такой пароль уже есть у другого пользователя: задайте другой!\n");
  EXPECT_EQ(StoredPassword("2"), before);
  EXPECT_EQ(login::FindLoginUser(program, "Sluzhba7")->prava, "1");  // the service account, as before
  // With the service account switched off the same password is anybody's.
  SetServicePassword("");
  EXPECT_EQ(Run("key Enter\nshow Image327\n"), "Image327.Visible=False\n");
  EXPECT_TRUE(data::PasswordMatches("SLUZHBA7", StoredPassword("2")));
}

TEST_F(UsersList, AnEmptyPasswordIsRefusedAndThePanelStaysOpen) {
  OpenList();
  EXPECT_EQ(Run("key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nshow Image327\nfocused\n"),
            "Image327.Visible=True\nEdit109\n");
  EXPECT_EQ(Messages(), "1Пароль пользователя не может быть пустым!\n");
  // Blanks alone are no password either.
  EXPECT_EQ(Run("type    \nkey Enter\nshow Image327\nfocused\n"), "Image327.Visible=True\nEdit109\n");
  EXPECT_EQ(Messages(), "1Пароль пользователя не может быть пустым!\n");
}

TEST_F(UsersList, RightsTwoNeitherAddNorDelete) {
  LogInAs("2");
  OpenList();
  EXPECT_EQ(Run("key Right\nkey Enter\nshow Image327\nkey Down\nkey Enter\n"), "Image327.Visible=False\n");
  EXPECT_EQ(Messages(),
            "1У вас недостаточно прав для создания пользователя!\n1У вас недостаточно прав для удаления пользователя!\n");
  EXPECT_EQ(Users().size(), 3u);
}

TEST_F(UsersList, RightsTwoChangeTheirOwnRowButNotTheirRights) {
  LogInAs("2");
  OpenList();
  EXPECT_EQ(Run("key Down\nkey Enter\nkey Enter\ntype Старший кассир\nkey Enter\ntype 1\nkey Enter\ntype Новый\n"
                "key Enter\nshow Image327\n"),
            "Image327.Visible=False\n");
  EXPECT_EQ(Users()[1], "2|Иванова|Старший кассир|2|7");
  EXPECT_TRUE(data::PasswordMatches("НОВЫЙ", StoredPassword("2")));
}

// A save the logged-in user's rights do not allow stores nothing and says so; the panel keeps what was typed
// and the keyboard, as after any refusal.
struct NotOwnRow {
  const char* name;
  const char* rights;  // of the user logged in, stored first
  const char* login;   // her id
  int row;             // of the grid she opens
  const char* refusal;
};

class UsersListRights : public UsersList, public ::testing::WithParamInterface<NotOwnRow> {};

TEST_P(UsersListRights, ARowTheRightsDoNotAllowIsRefusedInWordsAndThePanelKept) {
  const NotOwnRow& c = GetParam();
  Sql("update pass set prava = ? where ID = ?", {c.rights, c.login});
  LogInAs(c.login);
  OpenList();
  const Strings before = Users();
  const std::string row_password = StoredPassword(std::to_string(c.row));
  EXPECT_EQ(Run("key Down x" + std::to_string(c.row - 1) + "\nkey Enter\nkey Enter\ntype Мастер\nkey Enter\nkey Enter\ntype Другой\nkey Enter\n"
                "show Image327\nfocused\nshow Edit109\nshow Edit107\n"),
            "Image327.Visible=True\nEdit109\nEdit109.Text=Другой\nEdit107.Text=Мастер\n");
  EXPECT_EQ(Messages(), std::string("1") + c.refusal + "\n");
  EXPECT_EQ(Users(), before);
  EXPECT_EQ(StoredPassword(std::to_string(c.row)), row_password);
}

INSTANTIATE_TEST_SUITE_P(
    Rights, UsersListRights,
    ::testing::Values(NotOwnRow{"TwoOnAnotherUsersRow", "2", "2", 3, settings::kOnlyOwnRow},
                      NotOwnRow{"ThreeOnAnotherUsersRow", "3", "3", 2, settings::kOnlyOwnRow},
                      NotOwnRow{"ThreeOnTheAdministratorsRow", "3", "3", 1, settings::kOnlyOwnRow},
                      NotOwnRow{"NoLevelOnTheOwnRow", "4", "3", 3, settings::kNoRightToChange}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UsersList, AnAdministratorChangesAnotherUsersRights) {
  OpenList();
  EXPECT_EQ(Run("key Down x2\nkey Enter\nkey Enter\nkey Enter\ntype 2\nkey Enter\ntype Пароль\nkey Enter\n"
                "show StringGrid10 Row\n"),
            "StringGrid10.Row=3\n");
  EXPECT_EQ(Users()[2], "3|Петров|Контролер|2|0");
  EXPECT_EQ(Grid(3, 5)[2], "3|Петров|Контролер||2");
  EXPECT_TRUE(data::PasswordMatches("пароль", StoredPassword("3")));
}

TEST_F(UsersList, TheLastAdministratorIsNeitherLoweredNorDeleted) {
  OpenList();
  // Her own row, rights 2: refused.
  EXPECT_EQ(Run("key Enter\nkey Enter\nkey Enter\ntype 2\nkey Enter\ntype 1234\nkey Enter\nshow Image327\nkey Esc\n"),
            "Image327.Visible=True\n");
  EXPECT_EQ(Run("key Right\nkey Down\nkey Enter\n"), "");
  EXPECT_EQ(Messages(), "1Должен остаться хотя бы один пользователь с правами 1!\n"
                        "1Должен остаться хотя бы один пользователь с правами 1!\n");
  EXPECT_EQ(Users()[0], "1|Смирнова|Инженер|1|5");
  // With a second administrator the first one may go, the logged-in one herself included.
  Sql("update pass set prava = '1' where ID = 3");
  EXPECT_EQ(Run("key Enter\nget spravi\nshow StringGrid10 Row\n"), "spravi=3\nStringGrid10.Row=1\n");
  EXPECT_EQ(Rows("select ID from pass order by ID"), (Strings{"2", "3"}));
  EXPECT_EQ(Grid(3, 2), (Strings{"2|Иванова", "3|Петров", "|"}));
}

TEST_F(UsersList, NothingChangesWhileAnOlderMonthIsSelected) {
  SelectMonth("k0225");
  OpenList();
  EXPECT_EQ(Run("key Down x2\nkey Right\nkey Down\nkey Enter\n"), "");
  EXPECT_EQ(Messages(), "1Выбран закрытый месяц: изменения не сохранены!\n");
  EXPECT_EQ(Users().size(), 3u);
}

// Another administrator lowers the logged-in administrator's rights: her next write of rights "1" is refused
// and changes nothing, and the step after it is decided on the rights as stored.
TEST_F(UsersList, AnAdministratorLoweredElsewhereIsRefusedAtTheNextWrite) {
  OpenList();
  Sql("update pass set prava = '2' where ID = 1");
  EXPECT_EQ(Run("key Down x2\nkey Enter\nkey Enter\nkey Enter\ntype 1\nkey Enter\ntype Пароль\nkey Enter\n"
                "show Image327\nkey Esc\n"),
            "Image327.Visible=True\n");
  EXPECT_EQ(Messages(), std::string("1") + settings::kOwnRightsLowered + "\n");
  EXPECT_EQ(program.g.pravapol.Get(), "2");
  EXPECT_EQ(Run("key Right\nkey Down\nkey Enter\n"), "");
  EXPECT_EQ(Messages(), std::string("1") + settings::kNoRightToDelete + "\n");
  EXPECT_EQ(Users(), (Strings{"1|Смирнова|Инженер|2|5", "2|Иванова|Кассир|2|7", "3|Петров|Контролер|3|0"}));
}

// The logged-in administrator deleted on another workstation adds and deletes nobody.
TEST_F(UsersList, AnAdministratorDeletedElsewhereWritesNothing) {
  OpenList();
  Sql("delete from pass where ID = 1");
  EXPECT_EQ(Run("key Down x2\nkey Right\nkey Down\nkey Enter\nkey Esc\nkey Enter\nget focus\n"), "focus=520\n");
  EXPECT_EQ(Run("key Right\nkey Enter\ntype Сидорова\nkey Enter\ntype Кассир\nkey Enter\ntype 1\nkey Down\n"
                "type Secret\nkey Enter\nshow Image327\n"),
            "Image327.Visible=True\n");
  EXPECT_EQ(Messages(), std::string("1") + settings::kOwnUserDeleted + "\n1" + settings::kOwnUserDeleted + "\n");
  EXPECT_EQ(Users(), (Strings{"2|Иванова|Кассир|2|7", "3|Петров|Контролер|3|0"}));
}

}  // namespace
}  // namespace tv::dispatch::test
