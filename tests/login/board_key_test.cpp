// A month's board without its unique key on the id (made before boards had one, or by a closing that left
// it out): lines posted at the same moment on several workstations share ids there, and a feed, which
// follows the board id by id, shows one row of each id. The login gives every later row of an id a new id
// after the last, where the feeds still show it, and adds the key; what keeps the key from the board is
// told, and the next login adds it.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/db_settings.h"
#include "login_fixture.h"
#include "platform/sql/db_error.h"
#include "setup/program_folder.h"

namespace tv::login::test {
namespace {

using Lines = std::vector<std::string>;

class BoardKey : public LoginTest {
 protected:
  // The March board without its key, holding rows posted as two workstations at once post them.
  void KeylessBoardWithRepeatedIds() {
    Messages().Execute({"DROP INDEX UX_STOPI0325_ID", {}});
    Post({{1, "Петров", "раз"}, {2, "Петров", "два"}, {2, "Сидоров", "два-С"}, {3, "Петров", "три"},
          {3, "Сидоров", "три-С"}, {3, "Котов", "три-К"}, {4, "Петров", "четыре"}});
  }
  struct Line {
    int id;
    std::string polz, text;
  };
  void Post(const std::vector<Line>& lines) {
    for (const Line& l : lines)
      Messages().Execute({"insert into stopi0325 (id, polz, text) values (?, ?, ?)", {l.id, l.polz, l.text}});
  }
  Lines Board() { return Rows(Messages(), "select id, text from stopi0325 order by id"); }
  bool HasKey() {
    return Rows(Messages(), "select count(*) from rdb$indices where rdb$index_name = 'UX_STOPI0325_ID'") == Lines{"1"};
  }
  // Whether the key refuses a second row of an id (every board here has a row 2).
  bool Keyed() {
    try {
      Messages().Execute({"insert into stopi0325 (id, polz, text) values (2, 'Петров', 'повтор')", {}});
    } catch (const sql::DbError& e) {
      return e.Failure() == sql::DbFailure::Duplicate;
    }
    Messages().Execute({"delete from stopi0325 where text = 'повтор'", {}});
    return false;
  }
};

TEST_F(BoardKey, ALoginGivesRepeatedIdsNewOnesAfterTheLastAndAddsTheKey) {
  KeylessBoardWithRepeatedIds();
  Start();
  LogIn(kCashierPassword);
  // The row stored first keeps its id; the others follow the last id in the order they were stored, and
  // the greeting comes after them.
  EXPECT_EQ(Board(), (Lines{"1|раз", "2|два", "3|три", "4|четыре", "5|два-С", "6|три-С", "7|три-К",
                            "8|Всем привет"}));
  EXPECT_TRUE(Keyed());
  EXPECT_EQ(Run("messages\n"), "");
  const Lines& memo = station->program.form.Memo1.Lines();
  ASSERT_EQ(memo.size(), 16u);
  EXPECT_EQ(Lines(memo.begin(), memo.begin() + 14),
            (Lines{"Петров", "раз", "Петров", "два", "Петров", "три", "Петров", "четыре", "Сидоров", "два-С",
                   "Сидоров", "три-С", "Котов", "три-К"}));
  EXPECT_EQ(Run("get idsms\n"), "idsms=9\n");
}

// A workstation whose login finds the board kept busy goes on without the key, told why; lines posted at once
// elsewhere then share ids, and its feed shows one line of each id. The next workstation's login renumbers
// the board under it and adds the key: the lines it never showed then come in its feed, each once.
TEST_F(BoardKey, AKeyKeptOffIsNamedAndTheNextLoginRenumbersUnderAWorkstationFollowingTheBoard) {
  Messages().Execute({"DROP INDEX UX_STOPI0325_ID", {}});
  tv::test::TempDir second_dir;
  std::filesystem::copy_file(dir.Path() / data::kIniFileName, second_dir.Path() / data::kIniFileName);
  dbsetup::NewConnFile(dir.Path() / dbsetup::kMainDatabaseFile).Save(second_dir.Path() / data::ConnFile::kFileName);
  {
    // Another workstation's line whose transaction goes on past the login's wait.
    sql::Connection other("OtherWorkstation");
    other.ConfigureLike(Messages().Conn());
    sql::Query q(other.Name(), other);
    sql::Transaction busy(other);
    q.Execute({"insert into stopi0325 (id, polz, text) values (3, 'Котов', 'пишу')", {}});
    Start();
    LogIn(kCashierPassword);  // the greeting is row 2
    EXPECT_EQ(Run("messages\n"),
              "1Доска сообщений месяца Март 2025 без ключа: строки, отправленные в один момент с разных рабочих мест, "
              "могут получить один номер, и рабочие места покажут одну из них. Ключ не добавлен. На другом рабочем "
              "месте в неё всё это время записывали строки. Программа попробует добавить его при следующем входе.\n");
    busy.Commit();
  }
  // Read only: a row deleted here would leave room that a later row takes before the rows stored earlier.
  EXPECT_FALSE(HasKey());
  Workstation& following = *station;
  Post({{4, "Петров", "Б-1"}, {4, "Сидоров", "В-1"}, {5, "Петров", "Б-2"}, {5, "Сидоров", "В-2"}});
  const auto shows = [&following](const Lines& tail) {
    return following.WaitFor([&] {
      const Lines& memo = following.program.form.Memo1.Lines();
      return memo.size() >= tail.size() && Lines(memo.end() - static_cast<std::ptrdiff_t>(tail.size()), memo.end()) == tail;
    });
  };
  ASSERT_TRUE(shows({"Котов", "пишу", "Петров", "Б-1", "Петров", "Б-2"}));

  Workstation second(second_dir.Path());
  second.LogIn(kEngineerPassword);
  EXPECT_EQ(second.Run("messages\n"), "");
  EXPECT_EQ(Board(), (Lines{"2|Всем привет", "3|пишу", "4|Б-1", "5|Б-2", "6|В-1", "7|В-2", "8|Всем привет"}));
  EXPECT_TRUE(Keyed());
  const std::string greeting = Rows(Messages(), "select text || ' ' || tim from stopi0325 where id = 8").at(0);
  ASSERT_TRUE(shows({"Петров", "Б-1", "Петров", "Б-2", "Сидоров", "В-1", "Сидоров", "В-2", "Петров", greeting}));
  const Lines& memo = following.program.form.Memo1.Lines();
  EXPECT_EQ(std::count(memo.begin(), memo.end(), "В-1"), 1);
  // The workstation's own insert, prepared by its greeting before the key was there, is refused a repeated id.
  try {
    following.program.db.smstab.Execute({"INSERT INTO stopi0325(id, polz, text, tim) VALUES (?, ?, ?, ?)",
                                         {Value(std::int64_t{4}), "Иванова", "повтор", "09:00:00"}});
    ADD_FAILURE() << "a second row 4 was stored";
  } catch (const sql::DbError& e) {
    EXPECT_EQ(e.Failure(), sql::DbFailure::Duplicate) << e.what();
  }
}

}  // namespace
}  // namespace tv::login::test
