// The settings menu lists what is still to be filled in each time it opens.

#include <string>

#include "dispatch/missing_settings.h"
#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

class SettingsMenu : public ScreenFixture {
 protected:
  // FROM rdb$database, the one-row system table, makes a select of constants load exactly one row.
  void Load(MemTable& table, const std::string& select) {
    auto rows = program.db.PassTable.Open({select + " FROM rdb$database", {}});
    table.LoadFrom(*rows);
  }

  // The organisation's requisites, all filled except the one named.
  void LoadRequisites(const std::string& empty_one) {
    // Builds "SELECT 'x' AS pred, 'x' AS predpri, …" with '' for the field named. Only the first
    // field gets no comma. An empty name leaves every field filled.
    std::string select = "SELECT";
    const char* fields[] = {"pred",  "predpri", "adres", "adresall", "fiodir", "dir", "GBUH", "FABO", "telfiz",
                            "telur", "INN",     "KPP",   "BANK",     "KCOUN",  "RC",  "bik",  "mail"};
    for (const char* f : fields)
      select += std::string(select == "SELECT" ? " " : ", ") + "'" + (f == empty_one ? "" : "x") + "' AS " + f;
    Load(program.tables.lastMemTable, select);
  }
};

TEST_F(SettingsMenu, ListsTheRequisitesOnceAndEveryEmptyBookInItsOrder) {
  // Only BANK is empty, yet Реквизиты is listed once. The two loaded books are left out, and the
  // four empty ones are listed.
  LoadRequisites("BANK");
  Load(program.tables.udobMemTable, "SELECT 1 AS ID");
  Load(program.tables.UlMemTable, "SELECT 1 AS ID");
  EXPECT_EQ(MissingSettings(program.tables),
            "Необходимо заполнить:\n   Реквизиты\n   Тарифы\n   Населенный пункт\n   Бюджет\n   Участки");
}

TEST_F(SettingsMenu, SaysThatNothingIsMissingOnceEverythingIsFilled) {
  LoadRequisites("");
  for (MemTable* t : {&program.tables.tarifMemTable, &program.tables.udobMemTable, &program.tables.NPMemTable,
                      &program.tables.RaionMemTable, &program.tables.routeMemTable, &program.tables.UlMemTable})
    Load(*t, "SELECT 1 AS ID");
  EXPECT_EQ(MissingSettings(program.tables), "Ошибок не обнаружено.");
  EXPECT_EQ(Run("key Down x4\nkey Enter\nshow Memo6\n"), "Memo6.Text=Ошибок не обнаружено.\n");
}

TEST_F(SettingsMenu, OpeningItTwiceShowsTheSameListNotADoubledOne) {
  LoadRequisites("");
  const std::string once = Run("key Down x4\nkey Enter\nshow Memo6\n");
  // Show prints the memo's line breaks as \n, keeping the text on one output line.
  EXPECT_EQ(once,
            "Memo6.Text=Необходимо заполнить:\\n   Тарифы\\n   Удобства\\n   Населенный пункт\\n   Бюджет\\n"
            "   Участки\\n   Улицы\n");
  // Esc then Enter reopens the item, and the identical text shows the list was rebuilt rather than
  // appended to.
  EXPECT_EQ(Run("key Esc\nkey Enter\nshow Memo6\n"), once);
}

TEST_F(SettingsMenu, EnterOnTheSettingsItemWaitsForAnEmptyMessageLine) {
  // With x on the message line, Enter opens nothing: focus stays 5 and ImNast stays hidden.
  EXPECT_EQ(Run("key Down x4\ntype x\nkey Enter\nget focus\nshow ImNast\n"), "focus=5\nImNast.Visible=False\n");
}

}  // namespace
}  // namespace tv::dispatch::test
