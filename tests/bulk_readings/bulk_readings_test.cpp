// The bulk readings through the keys: job 16 handed over from the individuals' document menu selects the
// accounts, and on the readings screen the operator walks them and types the current readings, which are
// checked in the database with the charges they lead to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/meter_save.h"
#include "data/db_settings.h"
#include "panel_fixture.h"
#include "platform/form/font_metrics.h"
#include "platform/sql/query.h"
#include "setup/program_folder.h"
#include "support/temp_dir.h"
#include "worker/month/month_tables.h"
#include "support/prepared_folder.h"

namespace tv::panels::test {
namespace {

using data::PeriodCode;

void Exec(sql::Query& q, const std::string& text) { q.Execute({text, {}}); }

// February and March 2025, March open. In March: 101 with two valid meters, each used by one service (water
// at 40, sewage at 25.5); 102 without meters; 103 a legal entity; 104 whose meter was installed on March 1
// and whose verification ran out in February. The individuals, in address order: 104, 101, 102.
void MakeFolder(const std::filesystem::path& dir) {
  dbsetup::NewProgramFolder folder(dir);
  folder.CreateDatabases(PeriodCode::Require("k0225"));
  sql::Query main{"main", folder.Main()};
  sql::Query messages{"messages", folder.Messages()};
  worker::CreateMonthTables(
      PeriodCode::Require("k0325"), 2, worker::DogWidth::MonthClosing, [&](const sql::Statement& s) { main.Execute(s); },
      [&](const sql::Statement& s) { messages.Execute(s); });
  Exec(main, "insert into pribuch (ID, prib) values (1, 'ХВС')");
  Exec(main, "insert into udob0325 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values (1, '1', '1', '1', 'Вода', 3.5, '1')");
  Exec(main, "insert into udob0325 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values (2, '2', '2', '2', 'Стоки', 10, '0')");
  Exec(main, "insert into tarif0325 (ID, KOD, NAME, TARIF) values (1, '1', 'Вода', 40)");
  Exec(main, "insert into tarif0325 (ID, KOD, NAME, TARIF) values (2, '2', 'Стоки', 25.5)");
  struct Account {
    const char *id, *kod, *name, *uf;
    int house;
  };
  for (const Account& a : {Account{"1", "101", "Иванов", "Физ. Лицо", 5}, Account{"2", "102", "Петров", "Физ. Лицо", 7},
                           Account{"3", "103", "ООО Ромашка", "Юр. Лицо", 1}, Account{"4", "104", "Сидоров", "Физ. Лицо", 2}})
    Exec(main, std::string("insert into kart0325 (ID, KOD, NAME, ADR, K_CHEL, UF, SALDO, SOOD, NPI, ULI, DOMI, KORP, KVI, "
                           "DATA_N) values ('") +
                   a.id + "', '" + a.kod + "', '" + a.name + "', 'Лесной, Садовая " + std::to_string(a.house) +
                   "', '2', '" + a.uf + "', 0, '', 'Лесной', 'Садовая', " + std::to_string(a.house) +
                   ", '', 0, '01.01.2024')");
  auto service = [&](const char* id, const char* kind, const char* i) {
    Exec(main, std::string("insert into kart_u0325 (ID, KOD_UD, PR_NACH, DATA_N, DATA_K, KOIF, PRIB, I) values ('") + id +
                   "', '" + kind + "', '" + kind + "', '01.01.2024', '', '1', '" + kind + "', '" + i + "')");
  };
  service("1", "1", "s1");
  service("1", "2", "s2");
  service("4", "1", "s4");
  auto meter = [&](const char* id, const char* key, const char* kind, const char* from, const char* verified,
                   const char* previous, const char* current) {
    Exec(main, std::string("insert into counts0325 (ID, IND_COU, NOM_COU, PR_COUNT, VM_DN, VM_DK, VM_POKN, VM_POKK, "
                           "MESTO, VM_NOMER, PR_NACH) values ('") +
                   id + "', '" + key + "', '1', '1', '" + from + "', '" + verified + "', '" + previous + "', '" +
                   current + "', '1', 'N-" + key + "', '" + kind + "')");
  };
  meter("1", "m1", "1", "01.01.2024", "01.01.2030", "100", "112");
  meter("1", "m2", "2", "01.01.2024", "01.01.2030", "50", "60");
  meter("4", "m4", "1", "01.03.2025", "01.02.2025", "10", "10");
  folder.Finish();
}

void CopyFolder(const std::filesystem::path& dir) {
  CopyProgramFolder(tv::test::PreparedFolder("bulk readings: March", MakeFolder), dir);
}

class BulkReadings : public DrivenProgram {
 protected:
  BulkReadings() : DrivenProgram(CopyFolder) {
    driver.Start();
    data::Tables& t = program.tables;
    Load(t.PERIODMemTable, "SELECT * FROM period order by ID");
    t.PERIODMemTable.Last();
    Load(t.KartMemTable, "SELECT * FROM kart0325");
    Load(t.pribuchMemTable, "SELECT * FROM pribuch");
    Load(t.udobMemTable, "SELECT * FROM udob0325");  // the norms of the open month, as the login reads them
    program.form.pass.Hide();
    program.form.fon.SetOpacity(1);
    program.g.polzovatel = "Смирнова";
    program.g.myDate = 45736;  // 20.03.2025
    program.g.dn = 45717;      // 01.03.2025
    program.g.dk = 45747;
    program.g.dd = 31;
    program.form.Imdokf.Show();
    program.g.focus = "217";
    program.form.Edit71.SetText("03.2025");
    program.form.Edit2.SetFocus();
    driver.Settle();
  }

  void Load(MemTable& table, const std::string& statement) {
    auto rows = program.db.PassTable.Open({statement, {}});
    table.LoadFrom(*rows);
  }
  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  // Enter on "Разноска показаний": the job runs and the screen comes up.
  std::string OpenScreen() { return Run("key Enter\nwait idle\nget focus\nshow Imgridpok\nmessages\n"); }
};

TEST_F(BulkReadings, TheJobListsTheSelectedIndividualsInAddressOrderOnTheOpenMonth) {
  // The panel had an older month selected and a legal entity's card filtered: the screen shows the open month.
  {
    auto hold = program.tables.PERIODMemTable.Hold();
    program.tables.PERIODMemTable.First();
  }
  EXPECT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  EXPECT_EQ(Show("Grid2", "RowCount"), "3");
  EXPECT_EQ(Show("Grid2", "Cells[0,0]") + " " + Show("Grid2", "Cells[0,1]") + " " + Show("Grid2", "Cells[0,2]"),
            "104 101 102");
  EXPECT_EQ(Show("Grid2", "Cells[1,1]"), "Иванов");
  EXPECT_EQ(program.tables.PERIODMemTable.FieldByName("per").AsString(), "k0325");
  // The cursor stops at either end; Page Down goes ten further, no further than the last.
  EXPECT_EQ(Run("key Up\nshow Grid2\nkey PageDown\nshow Grid2\nkey Down\nshow Grid2\nkey PageUp\nshow Grid2\n"),
            "Grid2.Row=0\nGrid2.Row=2\nGrid2.Row=2\nGrid2.Row=0\n");
}

TEST_F(BulkReadings, ReadingsAreStoredMeterAfterMeterWithTheirChronologyAndCharges) {
  ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  // 101: the box opens on m1 with its current reading to type over.
  EXPECT_EQ(Run("key Down\nkey Enter\nshow Image227\nfocused\nshow Edit79\nshow StringGrid9 Row\nshow StringGrid9 Cells[1,1]\n"
                "messages\n"),
            "Image227.Visible=True\nEdit79\nEdit79.Text=112\nStringGrid9.Row=1\nStringGrid9.Cells[1,1]=100,00\n");
  // A lower reading is refused and the meter stays; a higher one is stored and m2 comes up.
  EXPECT_EQ(Run("type 99\nkey Enter\nmessages\nfocused\nshow StringGrid9 Row\n"),
            "1Текущие показания прибора учета не могут быть меньше предыдущих.\nEdit79\nStringGrid9.Row=1\n");
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where IND_COU = 'm1'"), std::vector<std::string>{"112"});
  EXPECT_EQ(Run("type 130,5\nkey Enter\nshow StringGrid9 Row\nshow Edit79\nshow StringGrid9 Cells[2,1]\n"),
            "StringGrid9.Row=2\nEdit79.Text=60\nStringGrid9.Cells[2,1]=130,50\n");
  EXPECT_EQ(Sql("select VM_POKK, DATA_POKK from counts0325 where IND_COU = 'm1'"),
            std::vector<std::string>{"130.5\t20.03.2025"});
  EXPECT_EQ(program.tables.countsMemTable.FieldByName("vm_pokk").AsString(), "60");
  // Down stores like Enter; after the last meter the box closes and the tables show every row again.
  EXPECT_EQ(Run("type 75\nkey Down\nshow Image227\nfocused\nget focus\n"), "Image227.Visible=False\nEdit2\nfocus=2171\n");
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where ID = '1' order by IND_COU"), (std::vector<std::string>{"130.5", "75"}));
  EXPECT_FALSE(program.tables.countsMemTable.Filtered());
  EXPECT_FALSE(program.tables.nachMemTable.Filtered());
  EXPECT_EQ(Sql("select ID, ZNACH, OPER, DEI from NEW_TABLE order by DEI"),
            (std::vector<std::string>{"1\t\tСмирнова\tИзменено значение текущие показания 130,5",
                                      "1\t\tСмирнова\tИзменено значение текущие показания 75"}));
  // The charges follow the meters: 30.5 m3 of water at 40, 25 m3 of sewage at 25.5.
  EXPECT_EQ(Sql("select PR_NACH, KOL, SUMMA from nach0325 where ID = '1' order by PR_NACH"),
            (std::vector<std::string>{"1\t30.5\t1220", "2\t25\t637.5"}));
  // Down on the grid moves to the next account.
  EXPECT_EQ(Run("key Down\nshow Grid2\n"), "Grid2.Row=2\n");
}

TEST_F(BulkReadings, AnEqualReadingIsPassedOverAndEscClosesTheBox) {
  ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  // While the box is open the account keys leave the account where it is.
  EXPECT_EQ(Run("key Down\nkey Enter\nkey PageDown\nkey Up\nshow Grid2\nshow Image227\n"), "Grid2.Row=1\nImage227.Visible=True\n");
  EXPECT_EQ(Run("type 100\nkey Enter\nmessages\nshow StringGrid9 Row\nkey Esc\nshow Image227\nget focus\n"),
            "StringGrid9.Row=2\nImage227.Visible=False\nfocus=2171\n");
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where ID = '1' order by IND_COU"), (std::vector<std::string>{"112", "60"}));
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE"), std::vector<std::string>{"0"});
  EXPECT_EQ(Sql("select count(*) from nach0325"), std::vector<std::string>{"0"});
  EXPECT_FALSE(program.tables.countsMemTable.Filtered());
}

// The box shows whole the longest readings a meter holds ("99999999,99") and their difference, as the card
// does: each value inside its column's margins in the font it is painted in.
TEST_F(BulkReadings, TheBoxShowsTheLongestReadingsWhole) {
  Sql("update counts0325 set VM_POKN = '12192', VM_POKK = '99999999.99' where IND_COU = 'm1'");
  Sql("update counts0325 set VM_POKN = '99999999.99', VM_POKK = '12192' where IND_COU = 'm2'");
  ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  ASSERT_EQ(Run("key Down\nkey Enter\nshow Image227\n"), "Image227.Visible=True\n");
  tv::form::StringGrid& box = program.form.StringGrid9;
  EXPECT_EQ(box.Cells(2, 1), "99999999,99");
  EXPECT_EQ(box.Cells(3, 2), "-99987807,99");
  double right = 0;
  for (int c = 0; c <= 3; ++c) right += box.Column(c).width;
  EXPECT_LE(right, box.Width());
  const int px = tv::form::FontPx(box.GetFont(), tv::form::DefaultFontPx(tv::form::Kind::StringGrid));
  for (int row = 1; row <= 2; ++row)
    for (int col = 1; col <= 3; ++col) {
      const tv::form::CellPaint cell = box.PaintCell(col, row);
      EXPECT_LE(tv::form::TextWidth(cell.text, cell.font, px), box.Column(col).width - 2 * tv::form::kTextMargin)
          << "\"" << cell.text << "\" in column " << col;
    }
}

// The current reading typed again, however written, changes nothing: no write, no history row, the box goes
// on to the next meter.
TEST_F(BulkReadings, TheCurrentReadingTypedAgainWritesNothing) {
  ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  ASSERT_EQ(Run("key Down\nkey Enter\ntype 130,5\nkey Enter\nkey Esc\nmessages\n"), "");
  const std::string meters = "select VM_POKK, DATA_POKK from counts0325 where ID = '1' order by IND_COU";
  const std::string charges = "select PR_NACH, KOL, SUMMA from nach0325 where ID = '1' order by PR_NACH";
  const std::vector<std::string> stored_meters = Sql(meters), stored_charges = Sql(charges);
  ASSERT_EQ(Sql("select count(*) from NEW_TABLE"), std::vector<std::string>{"1"});
  for (const char* typed : {"130,5", "130.5", "130,50"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(Run(std::string("key Enter\nshow Edit79\ntype ") + typed +
                  "\nkey Enter\nmessages\nshow StringGrid9 Row\nkey Esc\n"),
              "Edit79.Text=130,5\nStringGrid9.Row=2\n");
    EXPECT_EQ(Sql(meters), stored_meters);
    EXPECT_EQ(Sql(charges), stored_charges);
    EXPECT_EQ(Sql("select count(*) from NEW_TABLE"), std::vector<std::string>{"1"});
  }
}

// A reading the meter's row cannot keep is refused naming the field, the meter stays with the keyboard in the
// reading and nothing is written; the Russian layout's key of "," or "." is the reading's separator.
TEST_F(BulkReadings, AReadingThatIsNoQuantityIsRefusedNamingTheFieldAndTheLayoutsSeparatorIsTaken) {
  ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  ASSERT_EQ(Run("key Down\nkey Enter\nfocused\n"), "Edit79\n");
  const std::string field = "Значение поля \"Тек. показания\" ";
  const std::pair<const char*, std::string> cases[] = {
      {"1,2,3", field + "\"1,2,3\" не число"},
      {"130,1234", field + "\"130,1234\" не в целых тысячных"},
      {"12345678,901", "Значение поля \"Тек. показания\" длиннее 11 символов: \"12345678,901\""},
  };
  for (const auto& [typed, said] : cases) {
    EXPECT_EQ(Run(std::string("type ") + typed + "\nkey Enter\nmessages\nfocused\nshow StringGrid9 Row\n"),
              "1" + said + "\nEdit79\nStringGrid9.Row=1\n")
        << typed;
  }
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where IND_COU = 'm1'"), std::vector<std::string>{"112"});
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE"), std::vector<std::string>{"0"});
  EXPECT_EQ(Run("type 130б5\nkey Enter\nmessages\nshow StringGrid9 Row\n"), "StringGrid9.Row=2\n");
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where IND_COU = 'm1'"), std::vector<std::string>{"130.5"});
}

TEST_F(BulkReadings, TheFirstMeterTellsItsInstallationAndExpiredVerificationAndAMeterlessAccountSaysSo) {
  ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  // Both are spoken; the first comes on the notice panel at once, the second after it.
  EXPECT_EQ(Run("key Enter\nmessages\nspoken\n"),
            "1Прибор учета установлен 01.03.2025\n"
            "Прибор учета установлен 01.03.2025\nСрок поверки прибора учета истек 01.02.2025\n");
  EXPECT_NE(Show("Memo1", "Text").find("Срок поверки прибора учета истек 01.02.2025"), std::string::npos);
  EXPECT_EQ(Run("key Esc\nkey Down x2\nkey Enter\nmessages\nshow Image227\nfocused\n"),
            "1ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ\nImage227.Visible=False\nEdit2\n");
}

TEST_F(BulkReadings, AnEmptySelectionOpensTheScreenAndTellsSo) {
  program.form.Edit69.SetText("Сосновка");
  EXPECT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n1По указанному фильтру лицевых счетов не найдено!\n");
  EXPECT_EQ(Show("Grid2", "RowCount"), "0");
  EXPECT_EQ(Run("key Enter\nkey Down\nmessages\nget focus\n"), "1ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ\nfocus=2171\n");
}

// Esc leaves the screen for the menu item with the period field checked; whatever month the field names,
// the open month stays selected with its meters and charges read again.
TEST_F(BulkReadings, EscChecksThePeriodAndKeepsTheOpenMonth) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* message;
  };
  for (const Case& c : {Case{"05.2025", "03.2025", "1Исправлена указанная дата периода!\n"},
                        Case{"01.2025", "02.2025", "1Исправлена указанная дата периода!\n"},
                        Case{"ab.cdef", "03.2025", "1Неверно указана дата периода!\n"},
                        Case{"3.25", "03.2025", "1Неверно указана дата периода!\n"},
                        Case{"02,2025", "02.2025", ""}}) {
    SCOPED_TRACE(c.typed);
    program.g.focus = "217";
    ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
    program.form.Edit71.SetText(c.typed);
    EXPECT_EQ(Run("key Esc\nget focus\nshow Imgridpok\nshow Edit71\nmessages\nfocused\n"),
              std::string("focus=217\nImgridpok.Visible=False\nEdit71.Text=") + c.shown + "\n" + c.message + "Edit2\n");
    auto hold = program.tables.PERIODMemTable.Hold();
    EXPECT_EQ(program.tables.PERIODMemTable.FieldByName("per").AsString(), "k0325");
  }
  // The meters in memory are the open month's, with what was posted before.
  Sql("update counts0325 set VM_POKK = '140' where IND_COU = 'm1'");
  ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  EXPECT_EQ(Run("key Esc\n"), "");
  auto hold = program.tables.countsMemTable.Hold();
  ASSERT_TRUE(program.tables.countsMemTable.Locate("IND_COU", {Value("m1")}));
  EXPECT_EQ(program.tables.countsMemTable.FieldByName("vm_pokk").AsString(), "140");
}

TEST_F(BulkReadings, AMeterGoneFromTheAccountMeanwhileIsRefusedWithNothingWritten) {
  ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  Run("key Down\nkey Enter\n");
  Sql("update counts0325 set ID = '9' where IND_COU = 'm1'");
  EXPECT_EQ(Run("type 150\nkey Enter\nmessages\nfocused\nshow Edit79\n"),
            "1Прибор учета не найден у лицевого счета: показания не сохранены.\nEdit79\nEdit79.Text=60\n");
  // The account's meters as stored: the other one is shown for its reading.
  {
    auto hold = program.tables.countsMemTable.Hold();
    EXPECT_EQ(program.tables.countsMemTable.RecordCount(), 1);
    EXPECT_EQ(program.tables.countsMemTable.FieldByName("IND_COU").AsString(), "m2");
  }
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE"), std::vector<std::string>{"0"});
  EXPECT_EQ(Sql("select count(*) from nach0325"), std::vector<std::string>{"0"});
}

// The reading, its chronology row and the charges are one transaction: a charge the database refuses takes
// the reading back with it, and the meter keeps its old reading in memory too.
TEST_F(BulkReadings, AChargeTheDatabaseRefusesLeavesTheReadingUnstored) {
  Sql("create exception no_charges 'начисления закрыты'");
  Sql("create trigger nach0325_closed for nach0325 before insert as begin exception no_charges; end");
  ASSERT_EQ(OpenScreen(), "focus=2171\nImgridpok.Visible=True\n");
  Run("key Down\nkey Enter\n");
  // The message line says in words what was not done; the database's reason goes to the program's log alone.
  EXPECT_EQ(Run("type 150\nkey Enter\nmessages\nfocused\n"), std::string("1") + cards::kReadingNotSaved + "\nEdit79\n");
  const std::string log = program.form.Memo1.Text();
  EXPECT_EQ(log.find("начисления закрыты"), std::string::npos) << log;
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where IND_COU = 'm1'"), std::vector<std::string>{"112"});
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE"), std::vector<std::string>{"0"});
  auto hold = program.tables.countsMemTable.Hold();
  ASSERT_TRUE(program.tables.countsMemTable.Locate("IND_COU", {Value("m1")}));
  EXPECT_EQ(program.tables.countsMemTable.FieldByName("vm_pokk").AsString(), "112");
}

}  // namespace
}  // namespace tv::panels::test
