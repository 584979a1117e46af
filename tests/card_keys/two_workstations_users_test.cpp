// Two workstations with the users list open, through a Firebird server: a user is changed or deleted only
// while the stored row is still every column as the workstation's list read it, else refused with the list
// shown as stored; a new user's name added elsewhere meanwhile is refused by name; and two workstations
// that each take rights "1" from one of two administrators at once never leave the list without one.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/sql/connection.h"
#include "settings/install.h"
#include "settings/messages.h"
#include "two_stations.h"

namespace tv::cards::test {
namespace {

using Strings = std::vector<std::string>;

class TwoWorkstationsOnUsers : public TwoStations {
 protected:
  // Passwords stored in the clear are the ones a database of an older version holds; the login accepts them.
  TwoWorkstationsOnUsers()
      : TwoStations([](program::Program& p, dispatch::Dispatcher&) { settings::Install(p); },
                    {"delete from pass",
                     "insert into pass (ID, name, dolj, prava, pas, numkvit) values (1, 'Смирнова', 'Инженер', '1', "
                     "'a1', '0')",
                     "insert into pass (ID, name, dolj, prava, pas, numkvit) values (2, 'Петрова', 'Бухгалтер', '1', "
                     "'b2', '0')",
                     "insert into pass (ID, name, dolj, prava, pas, numkvit) values (3, 'Иванова', 'Кассир', '2', "
                     "'c3', '0')"}) {}
  void SetUp() override {
    LogIn(*a, "1");
    LogIn(*b, "2");
    OpenList(*a);
    OpenList(*b);
  }
  static void LogIn(Station& s, const std::string& id) {
    s.program->tables.PERIODMemTable.Last();
    s.program->g.polzovatelid = id;
    s.program->g.pravapol = "1";
  }
  // From the account list to the settings menu's users, the first user selected.
  static void OpenList(Station& s) {
    ASSERT_EQ(s.Run("key Esc x2\nkey Down x4\nkey Enter\nkey Down\nkey Enter\nget focus\n"), "focus=520\n");
  }
  Strings Users() {
    Strings out;
    for (const auto& row : query.Select({"select ID, name, dolj, prava, pas from pass order by ID", {}}).rows)
      out.push_back(row[0].AsText() + "|" + row[1].AsText() + "|" + row[2].AsText() + "|" + row[3].AsText() + "|" +
                    row[4].AsText());
    return out;
  }
  // What a list shows (id, name, position, rights), and what the database holds of the same.
  static Strings Listed(Station& s) {
    Strings out;
    const tv::form::StringGrid& g = s.program->form.StringGrid10;
    for (int r = 1; r < g.RowCount() && !g.Cells(0, r).empty(); ++r)
      out.push_back(g.Cells(0, r) + "|" + g.Cells(1, r) + "|" + g.Cells(2, r) + "|" + g.Cells(4, r));
    return out;
  }
  Strings Stored() {
    Strings out;
    for (const auto& row : query.Select({"select ID, name, dolj, prava from pass order by ID", {}}).rows)
      out.push_back(row[0].AsText() + "|" + row[1].AsText() + "|" + row[2].AsText() + "|" + row[3].AsText());
    return out;
  }
};

// The third user, changed through the entry panel or deleted through "УДАЛИТЬ".
constexpr const char* kChangePosition =
    "key Down x2\nkey Enter\nkey Enter\ntype Старший кассир\nkey Enter\nkey Enter\ntype a3new\nkey Enter\n";
constexpr const char* kChangePassword = "key Down x2\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype a3pw\nkey Enter\n";
constexpr const char* kDelete = "key Down x2\nkey Right\nkey Down\nkey Enter\n";
constexpr const char* kChangeName = "key Down x2\nkey Enter\ntype Иванова-Орлова\nkey Enter\nkey Enter\nkey Enter\n"
                                    "type b3new\nkey Enter\n";

// A changes or deletes the third user, then B changes or deletes it from the list it read before.
struct StaleUser {
  const char* name;
  const char* a_keys;
  const char* b_keys;
  const char* refusal;
  const char* b_after;  // where the keyboard is left on B: the field, or the focus code of the button
  const char* panel;    // whether B's entry panel is still open
};

class StaleUsers : public TwoWorkstationsOnUsers, public ::testing::WithParamInterface<StaleUser> {};

TEST_P(StaleUsers, AreRefusedAndShownAsStored) {
  const StaleUser& c = GetParam();
  ASSERT_EQ(a->Run(std::string(c.a_keys) + "messages\n"), "");
  const Strings after_a = Users();
  EXPECT_EQ(b->Run(std::string(c.b_keys) + "messages\nfocused\nget focus\nshow Image327\n"),
            std::string("1") + c.refusal + "\n" + c.b_after + "Image327.Visible=" + c.panel + "\n");
  EXPECT_EQ(Users(), after_a);
  EXPECT_EQ(Listed(*b), Stored());
}

// A user deleted elsewhere is not saved back: the panel closes, and the list shows the users as stored.
INSTANTIATE_TEST_SUITE_P(
    Users, StaleUsers,
    ::testing::Values(StaleUser{"ChangedOverChanged", kChangePosition, kChangeName, settings::kRowChangedElsewhere,
                                "Edit109\nfocus=520\n", "True"},
                      StaleUser{"ChangedOverAPasswordChanged", kChangePassword, kChangeName,
                                settings::kRowChangedElsewhere, "Edit109\nfocus=520\n", "True"},
                      StaleUser{"ChangedOverDeleted", kDelete, kChangeName, settings::kRowDeletedElsewhere,
                                "Edit2\nfocus=520\n", "False"},
                      StaleUser{"DeletedOverChanged", kChangePosition, kDelete, settings::kRowChangedElsewhere,
                                "Edit2\nfocus=5202\n", "False"},
                      StaleUser{"DeletedOverDeleted", kDelete, kDelete, settings::kRowAlreadyDeleted,
                                "Edit2\nfocus=5202\n", "False"}),
    [](const auto& test) { return std::string(test.param.name); });

// Refused, the entry panel shows the user as stored; saved again, the change goes over it.
TEST_F(TwoWorkstationsOnUsers, ARefusedChangeShowsTheUserAsStoredAndGoesThroughTheSecondTime) {
  ASSERT_EQ(a->Run(std::string(kChangePosition) + "messages\n"), "");
  ASSERT_EQ(b->Run(std::string(kChangeName) + "messages\n"), std::string("1") + settings::kRowChangedElsewhere + "\n");
  EXPECT_EQ(b->Run("show Image327\nshow Edit104\nshow Edit105\nshow Edit107\nshow Edit108\n"),
            "Image327.Visible=True\nEdit104.Text=3\nEdit105.Text=Иванова\nEdit107.Text=Старший кассир\nEdit108.Text=2\n");
  EXPECT_EQ(b->Run("key Enter\nmessages\nshow Image327\n"), "Image327.Visible=False\n");
  EXPECT_EQ(Stored()[2], "3|Иванова|Старший кассир|2");
}

TEST_F(TwoWorkstationsOnUsers, ANewUsersNameAddedElsewhereMeanwhileIsRefusedByName) {
  ASSERT_EQ(b->Run("key Right\nkey Enter\nshow Edit104\n"), "Edit104.Text=4\n");
  ASSERT_EQ(a->Run("key Right\nkey Enter\ntype Сидорова\nkey Enter\ntype Кассир\nkey Enter\ntype 2\nkey Enter\n"
                   "type a4\nkey Enter\nmessages\n"),
            "");
  EXPECT_EQ(b->Run("type сидорова\nkey Enter\ntype Контролер\nkey Enter\ntype 3\nkey Enter\ntype b4\nkey Enter\n"
                   "messages\nfocused\n"),
            std::string("1") + settings::UserNameTaken("сидорова") + "\nEdit109\n");
  EXPECT_EQ(Stored(), (Strings{"1|Смирнова|Инженер|1", "2|Петрова|Бухгалтер|1", "3|Иванова|Кассир|2",
                               "4|Сидорова|Кассир|2"}));
  // A name of the list as read stays the operator's to repeat, as before.
  EXPECT_EQ(b->Run("key Esc\nkey Enter\ntype Иванова\nkey Enter\ntype Контролер\nkey Enter\ntype 3\nkey Enter\n"
                   "type b4\nkey Enter\nmessages\nshow Image327\n"),
            "Image327.Visible=False\n");
  EXPECT_EQ(Stored().back(), "5|Иванова|Контролер|3");
}

// The test's own transaction takes rights "1" from the first administrator and holds its commit while B takes
// them from the second: B waits for it and then finds no other administrator, where without the wait both
// commits would leave none.
TEST_F(TwoWorkstationsOnUsers, TwoAdministratorsLoweredAtOnceLeaveOne) {
  std::future<std::string> lowered;
  {
    sql::Transaction t(check);
    query.Execute({"update pass set prava = '2' where ID = 1", {}});
    lowered = std::async(std::launch::async, [this] {
      return b->Run("key Down\nkey Enter\nkey Enter\nkey Enter\ntype 2\nkey Enter\ntype b2new\nkey Enter\nmessages\n");
    });
    lowered.wait_for(std::chrono::seconds(3));
    t.Commit();
  }
  EXPECT_EQ(lowered.get(), std::string("1") + settings::kLastAdministrator + "\n");
  EXPECT_EQ(One("select count(*) from pass where prava = '1'"), "1");
  EXPECT_EQ(One("select ID from pass where prava = '1'"), "2");
}

}  // namespace
}  // namespace tv::cards::test
