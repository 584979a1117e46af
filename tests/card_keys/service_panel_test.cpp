// The card's service panel through the keys: a new service picked from the lists and inserted, stored rows
// updated and logged, deleting services against the opening balance, and the account's service token
// string that every save and delete writes.

#include <gtest/gtest.h>

#include "card_fixture.h"
#include "platform/os/workstation_format.h"

namespace tv::cards::test {
namespace {

class ServicePanel : public CardFixture {
 protected:
  ServicePanel() { program.g.polzovatel = "Смирнова"; }
  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  // Opens account 101's card on its service panel (two services: kinds 1 and 2, norms 1 and 2).
  void OpenServices() {
    Open("101");
    ASSERT_EQ(Run("key Down x2\nkey Enter\nget focKart\n"), "focKart=31\n");
  }
};

TEST_F(ServicePanel, ANewServiceIsPickedFromTheListsAndInsertedUnderAFreshKey) {
  OpenServices();
  EXPECT_EQ(Run("key Right\nget focKart\nkey Down\nkey Enter\nget focKart\nfocused\nshow Edit39\nshow Edit41\n"),
            "focKart=311\nfocKart=31\nEdit34\nEdit39.Text=" + os::FormatShortDate(os::Today()) +
                "\nEdit41.Text=1\n");
  // A new row offers every norm; the norm sets the start to the month's first day.
  EXPECT_EQ(Run("key Enter\nshow ListBox3 Count\nkey Down\nkey Enter\nshow Edit34\nshow Edit39\nkey Enter\nkey Enter\n"
                "show ListBox3 Items[0]\nkey Enter\nshow Edit38\nkey Enter x3\nfocused\n"),
            "ListBox3.Count=2\nEdit34.Text=Стоки\nEdit39.Text=01.03.2025\n"
            "ListBox3.Items[0]=1 ХВС\nEdit38.Text=1 ХВС\nEdit41\n");
  EXPECT_EQ(Run("type 1,5\nkey Enter\nget focKart\nfocused\nmessages\n"), "focKart=31\nEdit41\n");
  const auto rows = Sql("select KOD_UD, PR_NACH, DATA_N, DATA_K, KOIF, PRIB, I from kart_u0325 where ID = '1' and "
                        "I not in ('s1', 's2')");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(0, rows[0].rfind('\t')), "2\t2\t01.03.2025\t\t1.5\t1");
  EXPECT_EQ(rows[0].size() - rows[0].rfind('\t') - 1, 15u);  // hhmmsszzzddmmyy
  EXPECT_EQ(Sql("select UDOB from kart0325 where ID = '1'"), std::vector<std::string>{"t1ru1dt2ru2d"});
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE where DEI starting with 'Изменено'"), std::vector<std::string>{"0"});
  EXPECT_EQ(Show("Label35", "Text"), "ТАРИФ/НОРМА НАЙДЕНО 3");
  // The same Enter again finds nothing changed on the last stored row: the panel closes.
  EXPECT_EQ(Run("key Enter\nget focKart\nshow ImNorm\n"), "focKart=3\nImNorm.Visible=False\n");
  EXPECT_EQ(Sql("select count(*) from kart_u0325 where ID = '1'"), std::vector<std::string>{"3"});
}

TEST_F(ServicePanel, AStoredRowIsUpdatedAndLoggedAndTheNextOneComesUp) {
  OpenServices();
  EXPECT_EQ(Run("type 2,5\nkey Enter\nfocused\nshow Edit34\n"), "Edit41\nEdit34.Text=Стоки\n");
  EXPECT_EQ(Sql("select KOIF, DATA_N from kart_u0325 where I = 's1'"), std::vector<std::string>{"2,5\t01.01.2024"});
  EXPECT_EQ(Sql("select DEI from NEW_TABLE where DEI starting with 'Изменено'"),
            std::vector<std::string>{
                "Изменено значение удобства Вода на человека: дата нач. 01.01.2024, срок  до , коиф. 2.5"});
  EXPECT_EQ(program.tables.kart_uMemTable.RecNo(), 2);
  // A start date that is no day is refused naming the field and stays to be typed over; an emptied one
  // becomes today.
  EXPECT_EQ(Run("key Right\nkey Enter\nkey Enter\nkey Enter\nfocused\nkey Backspace\ntype 31.02.2025\nkey Enter\n"
                "focused\nshow Edit39\nmessages\nkey Backspace\nkey Enter\nshow Edit39\n"),
            "Edit39\nEdit39\nEdit39.Text=31.02.2025\n"
            "1Значение поля \"Дата начала\" \"31.02.2025\" не дата: такого дня в календаре нет\nEdit39.Text=" +
                os::FormatShortDate(os::Today()) + "\n");
}

// Each field of the service panel refuses, in words naming it, what it cannot keep: a coefficient that is no
// number or longer than its column, a date the calendar lacks or that is no date at all. The keyboard stays
// in the field the key was pressed in and nothing is written.
TEST_F(ServicePanel, EachFieldRefusesWhatItCannotKeepNamingItself) {
  struct Case {
    const char* field;
    const char* typed;
    std::string said;
  };
  auto named = [](const char* caption, const char* typed, const char* why) {
    return std::string("Значение поля \"") + caption + "\" \"" + typed + "\" " + why;
  };
  const Case cases[] = {
      {"Edit41", "1.2.3", named("Коэффициент", "1.2.3", "не число")},
      {"Edit41", "1..", named("Коэффициент", "1..", "не число")},
      {"Edit41", "1234567,891", "Значение поля \"Коэффициент\" длиннее 10 символов: \"1234567,891\""},
      {"Edit39", "00.00.0000", named("Дата начала", "00.00.0000", "не дата: такого дня в календаре нет")},
      {"Edit39", "12345", named("Дата начала", "12345", "не дата: нужна дата вида дд.мм.гггг")},
      {"Edit40", "29.02.2025", named("Дата окончания", "29.02.2025", "не дата: такого дня в календаре нет")},
      {"Edit40", "01.01.1800", named("Дата окончания", "01.01.1800", "вне пределов дат: с 01.01.1900 по 31.12.2100")},
  };
  OpenServices();
  const std::vector<std::string> stored = Sql("select * from kart_u0325 order by I");
  for (const Case& c : cases) {
    auto& field = dynamic_cast<tv::form::Edit&>(*program.form.Find(c.field));
    const std::string before = field.Text();
    tv::form::FocusSelected(field);
    EXPECT_EQ(Run(std::string("type ") + c.typed + "\nkey Enter\nfocused\nmessages\n"),
              std::string(c.field) + "\n1" + c.said + "\n")
        << c.field << " " << c.typed;
    field.SetText(before);
  }
  EXPECT_EQ(Sql("select * from kart_u0325 order by I"), stored);
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE where DEI starting with 'Изменено'"), std::vector<std::string>{"0"});
  // The Russian layout's key of "," in the coefficient is its separator.
  tv::form::FocusSelected(program.form.Edit41);
  EXPECT_EQ(Run("type 2б5\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(Sql("select KOIF from kart_u0325 where I = 's1'"), std::vector<std::string>{"2,5"});
}

TEST_F(ServicePanel, ARowIsSavedOnlyWithANormFromTheBook) {
  OpenServices();
  EXPECT_EQ(Run("key Right\nkey Down\nkey Enter\ntype Газ\nkey Enter\nkey Down\nkey Enter x3\n"
                "messages\nfocused\n"),
            "1Услуга не выбрана из справочника: строка не сохранена.\nEdit34\n");
  EXPECT_EQ(Sql("select count(*) from kart_u0325 where ID = '1'"), std::vector<std::string>{"2"});
}

TEST_F(ServicePanel, ATokenStringTooLongForItsColumnIsRefusedBeforeAnythingIsWritten) {
  for (int k = 10; k < 14; ++k) {
    Sql("insert into udob0325 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values (" + std::to_string(k) + ", '" +
        std::to_string(k * 1000) + "', '" + std::to_string(k) + "', '1', 'Норма " + std::to_string(k) + "', 1, '1')");
    Sql("insert into kart_u0325 (ID, KOD_UD, PR_NACH, DATA_N, KOIF, I) values ('1', '" + std::to_string(k * 1000) +
        "', '" + std::to_string(k) + "', '01.01.2024', '1', 'x" + std::to_string(k) + "')");
  }
  Sql("insert into udob0325 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values (9, '99999', '99', '1', 'Полив', 1, '1')");
  OpenServices();
  EXPECT_EQ(Run("key Right\nkey Down\nkey Enter\ntype Полив\nkey Enter\nkey Down\nkey Enter x3\n"
                "messages\n"),
            "1Список услуг лицевого счета длиннее 50 знаков: изменение не сохранено.\n");
  EXPECT_EQ(Sql("select count(*) from kart_u0325 where ID = '1'"), std::vector<std::string>{"6"});
}

TEST_F(ServicePanel, DeletingAServiceWaitsForAZeroOpeningBalanceOfItsKind) {
  Sql("insert into saldo0325 (ID, SUMMA, PR_NACH) values ('1', 50, '1')");
  OpenServices();
  // Kind 1 has a positive balance and no other service: refused, nothing changes.
  EXPECT_EQ(Run("key Right\nkey Down x2\nkey Enter\nmessages\n"),
            "1Для удаления услуги входящее сальдо должно быть нулевым.\n");
  EXPECT_EQ(Sql("select count(*) from kart_u0325 where ID = '1'"), std::vector<std::string>{"2"});
  // Kind 2 has none: deleted, logged, and the token string keeps kind 1 alone.
  EXPECT_EQ(Run("key Esc\nkey Enter\nkey Enter\nkey Right\nkey Down x2\nkey Enter\nget focKart\nfocused\nshow Edit34\n"),
            "focKart=31\nEdit41\nEdit34.Text=Вода на человека\n");
  EXPECT_EQ(Sql("select I from kart_u0325 where ID = '1'"), std::vector<std::string>{"s1"});
  EXPECT_EQ(Sql("select DEI from NEW_TABLE where DEI starting with 'Удаление'"),
            std::vector<std::string>{"Удаление услуги Стоки"});
  EXPECT_EQ(Sql("select UDOB from kart0325 where ID = '1'"), std::vector<std::string>{"t1ru1d"});
}

// A credit on the kind (a prepayment) allows the delete: the kind's charge goes with its service, and the
// balance row stays with the customer's money on it, in the stored balance too.
TEST_F(ServicePanel, DeletingAServiceKeepsTheCreditOfItsKind) {
  Sql("insert into saldo0325 (ID, SUMMA, PR_NACH) values ('1', -1665.65, '1')");
  OpenServices();
  EXPECT_EQ(Run("key Right\nkey Down x2\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(Sql("select I from kart_u0325 where ID = '1'"), std::vector<std::string>{"s2"});
  EXPECT_EQ(Sql("select PR_NACH, SUMMA from saldo0325 where ID = '1' order by PR_NACH"),
            (std::vector<std::string>{"1\t-1665.65", "2\t0"}));
  EXPECT_EQ(Sql("select PR_NACH from nach0325 where ID = '1'"), std::vector<std::string>{"2"});
  EXPECT_EQ(Sql("select cast(k.SALDO - ((select sum(SUMMA) from saldo0325 where ID = k.ID) + (select sum(SUMMA) from "
                "nach0325 where ID = k.ID) - (select coalesce(sum(SUMMA), 0) from plat0325 where ID = k.ID)) as "
                "numeric(18, 2)) from kart0325 k where k.ID = '1'"),
            std::vector<std::string>{"0"});
}

TEST_F(ServicePanel, AnotherServiceOfTheKindAllowsTheDeleteWhateverTheBalance) {
  Sql("insert into saldo0325 (ID, SUMMA, PR_NACH) values ('1', 50, '1')");
  Sql("insert into udob0325 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values (3, '3', '1', '1', 'Баня', 1, '1')");
  Sql("insert into kart_u0325 (ID, KOD_UD, PR_NACH, DATA_N, KOIF, PRIB, I) values ('1', '3', '1', '01.01.2024', '1', "
      "'', 's3')");
  OpenServices();
  EXPECT_EQ(Run("key Right\nkey Down x2\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(Sql("select I from kart_u0325 where ID = '1' order by I"), (std::vector<std::string>{"s2", "s3"}));
  EXPECT_EQ(Sql("select UDOB from kart0325 where ID = '1'"), std::vector<std::string>{"t2ru2dt1ru3d"});
}

TEST_F(ServicePanel, DeletingEveryServiceClosesThePanel) {
  OpenServices();
  EXPECT_EQ(Run("key Right\nkey Down x2\nkey Enter\nkey Right\nkey Down x2\nkey Enter\nget focKart\nshow ImNorm\n"
                "show Label35 Text\nmessages\n"),
            "focKart=3\nImNorm.Visible=False\nLabel35.Text=ТАРИФ/НОРМА НЕ НАЙДЕНЫ\n");
  EXPECT_EQ(Sql("select count(*) from kart_u0325 where ID = '1'"), std::vector<std::string>{"0"});
  EXPECT_EQ(Sql("select UDOB from kart0325 where ID = '1'"), std::vector<std::string>{""});
}

}  // namespace
}  // namespace tv::cards::test
