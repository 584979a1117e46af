// The card's meter panel through the keys: the fields' moves, pick lists and date checks, the readings'
// save walking the meters, and registering and closing meters; each checked on the card and in the
// database.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "card_fixture.h"
#include "cards/meter_operations.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/text/text.h"

namespace tv::cards::test {
namespace {

std::string DaysAfter(std::chrono::year_month_day from, int days) {
  return os::FormatShortDate(std::chrono::sys_days{from} + std::chrono::days{days});
}

class MeterPanel : public CardFixture {
 protected:
  MeterPanel() { program.g.polzovatel = "Смирнова"; }
  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  // A second meter of account 101 after its m1, with the readings 200 and 250.
  void SecondMeter() {
    Sql("insert into counts0325 (ID, IND_COU, NOM_COU, PR_COUNT, VM_DN, VM_DK, VM_POKN, VM_POKK, MESTO, VM_NOMER, "
        "PR_NACH) values ('1', 'm2', '1', '1', '01.01.2024', '01.01.2030', '200', '250', '1', 'N-78', '2')");
  }
};

TEST_F(MeterPanel, EnterWalksTheMetersSavingEachReadingAndRefusingALowerOne) {
  SecondMeter();
  Open("101");
  // m1: a current reading below the previous 100 is refused, nothing is stored, and the next meter comes up.
  EXPECT_EQ(Run("key Enter\ntype 99\nkey Enter\nmessages\nfocused\nshow Edit26\nshow Edit32\nget focKart\n"),
            "1Текущие показания прибора учета не могут быть меньше предыдущих.\nEdit32\nEdit26.Text=N-78\n"
            "Edit32.Text=250\nfocKart=11\n");
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where IND_COU = 'm1'"), std::vector<std::string>{"112"});
  // m2, the last: a comma reading is stored with a point, kept with a comma, logged, and the panel closes.
  EXPECT_EQ(Run("type 260,5\nkey Enter\nget focKart\nshow ImPribor\nfocused\nmessages\n"),
            "focKart=1\nImPribor.Visible=False\nEdit2\n");
  EXPECT_EQ(Sql("select VM_POKK, VM_POKN, DATA_POKK from counts0325 where IND_COU = 'm2'"),
            std::vector<std::string>{"260.5\t200\t" + os::FormatShortDate(os::Today() > std::chrono::year_month_day{
                                                                                  std::chrono::year{2025} / 3 / 31}
                                                                              ? std::chrono::year_month_day{std::chrono::year{2025} / 3 / 31}
                                                                              : os::Today())});
  EXPECT_EQ(program.tables.countsMemTable.FieldByName("vm_pokk").AsString(), "260,5");
  EXPECT_EQ(Sql("select ID, ZNACH, OPER, DEI from NEW_TABLE where DEI starting with 'Изменено'"),
            std::vector<std::string>{"1\t\tСмирнова\tИзменено: тек. пок. 260,5, "});
  EXPECT_EQ(Show("StringGrid2", "Cells[2,2]"), "260,50");

  // Again from m1: a reading equal to the previous one is saved; unchanged fields log nothing more.
  EXPECT_EQ(Run("key Enter\ntype 100\nkey Enter\nkey Enter\nget focKart\n"), "focKart=1\n");
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where ID = '1' order by IND_COU"),
            (std::vector<std::string>{"100", "260.5"}));
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE where DEI starting with 'Изменено'"),
            std::vector<std::string>{"2"});
}

TEST_F(MeterPanel, AReadingAboveTheMetersLargestIsRefused) {
  Sql("update counts0325 set VM_MAX = '99999' where IND_COU = 'm1'");
  Open("101");
  EXPECT_EQ(Run("key Enter\ntype 99999999999\nkey Enter\nmessages\n"),
            "1Текущие показания прибора учета не могут быть больше его предельного значения 99999.\n");
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where IND_COU = 'm1'"), std::vector<std::string>{"112"});
}

TEST_F(MeterPanel, AReadingThatIsNoNumberStaysOnTheMeterAndWritesNothing) {
  Open("101");
  EXPECT_EQ(Run("key Enter\ntype 1,2,3\nkey Enter\nfocused\nget focKart\n"), "Edit32\nfocKart=11\n");
  EXPECT_NE(Run("messages\n"), "");
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where IND_COU = 'm1'"), std::vector<std::string>{"112"});
}

// Each field of the meter panel refuses, in words naming it, what it cannot keep: a reading that is no
// number, not in whole thousandths or longer than its column, a date the calendar lacks or outside the
// program's years, a number longer than its column. The keyboard stays where the key was pressed (the date
// in hand, the previous reading, or the current one whose Enter saves) and nothing is written.
TEST_F(MeterPanel, EachFieldRefusesWhatItCannotKeepNamingItself) {
  struct Case {
    const char* field;
    std::string typed;
    const char* stays;  // the field the Enter is pressed in, which keeps the keyboard
    std::string said;
  };
  const std::string number(102, 'N');
  auto longer = [&number](const char* caption) {
    return std::string("Значение поля \"") + caption + "\" длиннее 101 символа: \"" + text::Head(number) + "\"";
  };
  auto named = [](const char* caption, const char* typed, const char* why) {
    return std::string("Значение поля \"") + caption + "\" \"" + typed + "\" " + why;
  };
  const char* kNoDay = "не дата: такого дня в календаре нет";
  const Case cases[] = {
      {"Edit26", number, "Edit32", longer("Номер прибора")},
      {"Edit33", number, "Edit32", longer("Номер пломбы")},
      {"Edit27", number, "Edit32", longer("Номер ПУ в ГИС")},
      {"Edit32", "1,2,3", "Edit32", named("Тек. показания", "1,2,3", "не число")},
      {"Edit32", "120,1234", "Edit32", named("Тек. показания", "120,1234", "не в целых тысячных")},
      {"Edit32", "12345678,901", "Edit32", "Значение поля \"Тек. показания\" длиннее 11 символов: \"12345678,901\""},
      {"Edit31", "1..2", "Edit31", named("Пред. показания", "1..2", "не число")},
      {"Edit29", "00.00.0000", "Edit29", named("Дата установки", "00.00.0000", kNoDay)},
      {"Edit29", "29.02.2025", "Edit29", named("Дата установки", "29.02.2025", kNoDay)},
      {"Edit29", "01.13.2026", "Edit29", named("Дата установки", "01.13.2026", kNoDay)},
      {"Edit29", "12345", "Edit29", named("Дата установки", "12345", "не дата: нужна дата вида дд.мм.гггг")},
      {"Edit30", "5", "Edit30", named("Срок поверки до", "5", "не дата: нужна дата вида дд.мм.гггг")},
      {"Edit30", "31.12.2101", "Edit30", named("Срок поверки до", "31.12.2101", "вне пределов дат: с 01.01.1900 по 31.12.2100")},
  };
  Open("101");
  ASSERT_EQ(Run("key Enter\nfocused\n"), "Edit32\n");
  const std::vector<std::string> stored = Sql("select * from counts0325 order by IND_COU");
  for (const Case& c : cases) {
    auto& field = dynamic_cast<tv::form::Edit&>(*program.form.Find(c.field));
    const std::string before = field.Text();
    tv::form::FocusSelected(field);
    ASSERT_EQ(Run("type " + c.typed + "\n"), "");
    tv::form::FocusSelected(dynamic_cast<tv::form::Edit&>(*program.form.Find(c.stays)));
    EXPECT_EQ(Run("key Enter\nfocused\nmessages\n"), std::string(c.stays) + "\n1" + c.said + "\n") << c.field << " " << c.typed;
    field.SetText(before);
  }
  EXPECT_EQ(Sql("select * from counts0325 order by IND_COU"), stored);
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE where DEI starting with 'Изменено'"), std::vector<std::string>{"0"});
  // Typed with the Russian layout's key of ".", the reading and the date keep their separator.
  tv::form::FocusSelected(program.form.Edit29);
  EXPECT_EQ(Run("type 1ю2ю2024\nkey Enter\nshow Edit29\nkey Down x2\ntype 125ю5\nkey Enter\nmessages\n"),
            "Edit29.Text=01.02.2024\n");
  EXPECT_EQ(Sql("select VM_DN, VM_POKK from counts0325 where IND_COU = 'm1'"),
            std::vector<std::string>{"01.02.2024\t125.5"});
}

TEST_F(MeterPanel, AMeterGoneFromTheAccountMeanwhileIsRefused) {
  Open("101");
  Sql("update counts0325 set ID = '9' where IND_COU = 'm1'");
  EXPECT_EQ(Run("key Enter\ntype 120\nkey Enter\nmessages\n"),
            "1Прибор учета не найден у лицевого счета: показания не сохранены.\n");
  EXPECT_EQ(Sql("select VM_POKK from counts0325 where IND_COU = 'm1'"), std::vector<std::string>{"112"});
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE where DEI starting with 'Изменено'"), std::vector<std::string>{"0"});
}

TEST_F(MeterPanel, TheMeterDataIsSavedWithTheReferenceIdsAndLogged) {
  Sql("insert into pribuch (ID, prib) values (2, 'ГВС')");
  program.tables.pribuchMemTable.Close();
  {
    auto rows = program.db.PassTable.Open({"SELECT * FROM pribuch", {}});
    program.tables.pribuchMemTable.LoadFrom(*rows);
  }
  Open("101");
  // "РЕДАКТИРОВАТЬ" from the reading: Right to the command row, Enter back into the fields on "Тип".
  EXPECT_EQ(Run("key Enter\nkey Right\nget focKart\nshow Image61\nkey Enter\nget focKart\nfocused\n"),
            "focKart=111\nImage61.Visible=True\nfocKart=11\nEdit24\n");
  // An emptied kind opens its list; the chosen item comes back into the field.
  EXPECT_EQ(Run("key Backspace\nshow Edit24\nkey Enter\nfocused\nshow ListBox2 Count\nshow ListBox2 Items[1]\nget ListB2\nkey Down\nkey Enter\n"
                "focused\nshow Edit24\nshow Image77\n"),
            "Edit24.Text=\nListBox2\nListBox2.Count=2\nListBox2.Items[1]=ГВС\nListB2=1\nEdit24\nEdit24.Text=ГВС\nImage77.Visible=False\n");
  // Down through number, seal and state number; a new seal number.
  EXPECT_EQ(Run("key Enter\nkey Down\nfocused\nkey Down\ntype P-6\nkey Down\nkey Up\nfocused\n"), "Edit26\nEdit33\n");
  // Dates: a comma date is written with points; an impossible one is refused naming the field and stays
  // to be typed over; an emptied one takes the default and stays.
  const std::string deadline = DaysAfter(os::Today(), 2190);
  EXPECT_EQ(Run("key Down x3\ntype 01,02,2024\nkey Enter\nfocused\nshow Edit29\ntype 31.02.2031\nkey Enter\nfocused\n"
                "show Edit30\nmessages\nkey Delete\nkey Enter\nshow Edit30\nkey Enter\nfocused\n"),
            "Edit30\nEdit29.Text=01.02.2024\nEdit30\nEdit30.Text=31.02.2031\n"
            "1Значение поля \"Срок поверки до\" \"31.02.2031\" не дата: такого дня в календаре нет\nEdit30.Text=" +
                deadline + "\nEdit31\n");
  // An emptied previous reading is 0.
  EXPECT_EQ(Run("key Delete\nkey Down\nshow Edit31\nfocused\nkey Enter\n"), "Edit31.Text=0\nEdit32\n");
  EXPECT_EQ(Sql("select PR_COUNT, VM_PLOMBA, VM_DN, VM_DK, VM_POKN from counts0325 where IND_COU = 'm1'"),
            std::vector<std::string>{"2\tP-6\t01.02.2024\t" + deadline + "\t0"});
  EXPECT_EQ(Sql("select DEI from NEW_TABLE where DEI starting with 'Изменено'"),
            std::vector<std::string>{"Изменено: пломба № P-6, дата установки 01.02.2024, срок поверки " + deadline +
                                     ", нач. пок. 0, "});
}

TEST_F(MeterPanel, RegisteringAndClosingMeters) {
  Open("102");
  const std::string id = "2";
  // The first meter: the account becomes metered, the new meter opens for editing on "Тип".
  EXPECT_EQ(Run("key Enter\nkey Enter\nget focKart\nfocused\nshow Edit24\nshow Edit31\nshow Label34 Text\n"),
            "focKart=11\nEdit24\nEdit24.Text=ХВС\nEdit31.Text=1\nLabel34.Text=ПРИБОРЫ УЧЕТА НАЙДЕНО 1\n");
  const std::string deadline = DaysAfter(std::chrono::year{2025} / 3 / 1, 2190);
  EXPECT_EQ(Sql("select PR_NACH, VM_DN, VM_DK, VM_POKN, VM_POKK, VM_MAX, DATA_POKK from counts0325 where ID = '2'"),
            std::vector<std::string>{"1\t01.03.2025\t" + deadline + "\t1\t1\t99999\t" + os::FormatShortDate(os::Today())});
  EXPECT_EQ(Sql("select VM_PRI from kart0325 where ID = '2'"), std::vector<std::string>{"д"});
  EXPECT_EQ(program.tables.KartMemTable.FieldByName("vm_pri").AsString(), "д");
  EXPECT_EQ(Sql("select ZNACH, DEI from NEW_TABLE where ID = '2'"),
            std::vector<std::string>{"1\tРегистрация прибора учета"});

  // A second one at once, from the command row: another key, the number 2.
  EXPECT_EQ(Run("key Down x9\nfocused\nkey Right\nkey Down\nkey Enter\nget focKart\n"), "Edit32\nfocKart=11\n");
  EXPECT_EQ(Sql("select count(distinct IND_COU), max(PR_NACH) from counts0325 where ID = '2'"),
            std::vector<std::string>{"2\t2"});

  // Closing the first leaves the second; a new meter then takes the number after the highest.
  EXPECT_EQ(Run("key Esc\nkey Enter\nkey Right\nkey Down x2\nkey Enter\nget focKart\nfocused\nshow Label34 Text\n"),
            "focKart=11\nEdit32\nLabel34.Text=ПРИБОРЫ УЧЕТА НАЙДЕНО 1\n");
  EXPECT_EQ(Sql("select PR_NACH from counts0325 where ID = '2'"), std::vector<std::string>{"2"});
  EXPECT_EQ(Sql("select ZNACH, DEI from NEW_TABLE where ID = '2' and DEI starting with 'Закрытие'"),
            std::vector<std::string>{"1\tЗакрытие прибора учета № "});
  EXPECT_EQ(Run("key Right\nkey Down\nkey Enter\n"), "");
  EXPECT_EQ(Sql("select PR_NACH from counts0325 where ID = '2' order by PR_NACH"),
            (std::vector<std::string>{"2", "3"}));

  // Closing every meter clears the mark and closes the panel.
  EXPECT_EQ(Run("key Esc\nkey Enter\nkey Right\nkey Down x2\nkey Enter\nkey Right\nkey Down x2\nkey Enter\n"
                "get focKart\nshow ImPribor\nfocused\n"),
            "focKart=1\nImPribor.Visible=False\nEdit2\n");
  EXPECT_EQ(Sql("select count(*) from counts0325 where ID = '2'"), std::vector<std::string>{"0"});
  EXPECT_EQ(Sql("select VM_PRI from kart0325 where ID = '2'"), std::vector<std::string>{""});
  // With no meter, "УДАЛИТЬ" only closes the panel.
  EXPECT_EQ(Run("key Enter\nkey Down\nkey Enter\nget focKart\nshow ImPribor\nmessages\n"),
            "focKart=1\nImPribor.Visible=False\n");
  (void)id;
}

TEST_F(MeterPanel, TwoWorkstationsRegisteringAtOnceGetTwoKeys) {
  Open("102");
  // The other workstation holds the month's turn, registers a meter under the keys of this second and the
  // next, and commits a moment later.
  sql::Connection other{"other"};
  other.Configure(program.db.DataConnection.Database(), {});
  std::vector<std::string> keys;
  for (int s = 0; s < 2; ++s)
    keys.push_back(os::FormatShortDate(os::Today()) + " " +
                   os::FormatLongTime(os::Now() + std::chrono::seconds{s}));
  std::promise<void> holding;
  std::thread workstation([&] {
    sql::Query q{"other", other};
    sql::Transaction t(other);
    q.Execute({"update period set per = per where per = 'k0325'", {}});
    for (const std::string& key : keys)
      q.Execute({"insert into counts0325 (ID, IND_COU, PR_NACH) values ('2', ?, '1')", {Value(key)}});
    holding.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.Commit();
  });
  // This workstation registers only once the other holds the turn, however late its thread started.
  holding.get_future().wait();
  EXPECT_EQ(Run("key Enter\nkey Enter\nget focKart\n"), "focKart=11\n");
  workstation.join();
  EXPECT_EQ(Sql("select count(*), count(distinct IND_COU), max(PR_NACH) from counts0325 where ID = '2'"),
            std::vector<std::string>{"3\t3\t2"});
}

}  // namespace
}  // namespace tv::cards::test
