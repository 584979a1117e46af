// The card's account panel through the keys: each field saved to the month's account row with its
// chronology row and the card's labels, the built address, the pick lists, the identity row shared by the
// months, and the saves that are refused (an empty owner, an older month, a running job, the database).

#include <gtest/gtest.h>

#include "card_fixture.h"
#include "cards/account_panel.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::cards::test {
namespace {

class AccountPanel : public CardFixture {
 protected:
  AccountPanel() { program.g.polzovatel = "Смирнова"; }

  // Opens the account's card and its account panel (menu item 5).
  void OpenPanel(const std::string& kod) {
    Open(kod);
    ASSERT_EQ(Run("key Down x4\nkey Enter\n"), "");
  }
  std::string Sql(const std::string& statement) { return Run("sql " + statement + "\n"); }
  std::string Kart(const std::string& columns, const char* id = "1") {
    return Sql("select " + columns + " from kart0325 where ID='" + id + "'");
  }
  // The account's chronology rows after the fixture's own, as "dat|tx|znach|oper|dei" lines.
  std::string Chronology(const char* id = "1") {
    return Sql(std::string("select dat, tx, znach, oper, dei from NEW_TABLE where ID='") + id +
               "' and dei not in ('Добавлено: звонок', 'Оплата')");
  }
  std::string Today() { return os::FormatShortDate(os::Today()); }
  void AddBookRow(const std::string& insert, MemTable& book, const std::string& table) {
    ASSERT_EQ(Sql(insert), "");
    auto rows = program.db.PassTable.Open({"SELECT * FROM " + table, {}});
    auto hold = book.Hold();
    book.LoadFrom(*rows);
  }
};

TEST_F(AccountPanel, OwnerIsSavedWithItsChronologyRowAndLabel) {
  OpenPanel("101");
  EXPECT_EQ(Run("type Петров П.П.\nkey Enter\nfocused\nshow L2\n"), "Edit133\nL2.Text=Петров П.П.\n");
  EXPECT_EQ(Kart("name"), "Петров П.П.\n");
  EXPECT_EQ(Chronology(), Today() + "\t\t\tСмирнова\tСмена владельца Петров П.П.\n");
  EXPECT_EQ(program.tables.KartMemTable.FieldByName("name").AsString(), "Петров П.П.");
}

TEST_F(AccountPanel, AnEmptyOwnerIsRefusedAndStoresNothing) {
  OpenPanel("101");
  EXPECT_EQ(Run("messages\nkey Backspace\nkey Enter\nfocused\nmessages\nspoken\n"),
            "Edit35\n1Строка владелец не может быть пустой!\nСтрока владелец не может быть пустой!\n");
  EXPECT_EQ(Kart("name"), "Иванов И.И.\n");
  EXPECT_EQ(Chronology(), "");
  EXPECT_EQ(Show("L2", "Text"), "Иванов И.И.");
}

// An owner longer than the column that keeps it is refused naming the field and the column's width, the
// value quoted by its first characters, and nothing is stored.
TEST_F(AccountPanel, AnOwnerPastItsColumnIsRefusedNamingTheFieldAndItsWidth) {
  OpenPanel("101");
  program.form.Edit35.SetText(std::string(200, 'a') + std::string(200, 'b'));
  EXPECT_EQ(Run("key Enter\nfocused\nmessages\n"),
            "Edit35\n1Значение поля \"Владелец\" длиннее 150 символов: \"" + std::string(40, 'a') + "…\"\n");
  EXPECT_EQ(Kart("name"), "Иванов И.И.\n");
  EXPECT_EQ(Chronology(), "");
}

// Every field of the panel refuses, in words naming it, what it cannot keep: a text longer than its column
// (counted in letters), blanks for the owner, a day the calendar lacks or outside the program's years,
// residents past the one bound, a taxpayer number of other than 10 or 12 digits, a phone with a "+" inside.
// The keyboard stays in the field and nothing is written, neither the account's row, nor its identity row,
// nor a chronology row.
TEST_F(AccountPanel, EachFieldRefusesWhatItCannotKeepNamingItself) {
  struct Case {
    const char* kod;
    const char* field;
    std::string typed;
    std::string said;
  };
  auto letters = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "я";
    return s;
  };
  const std::string digits21 = "123456789012345678901", digits51 = std::string(51, '5');
  const std::string names = letters(151), two_hundred_one = letters(201);
  auto longer = [&](const char* field, int width, const std::string& value) {
    const char* word = width % 10 == 1 && width % 100 != 11 ? "символа" : "символов";
    return std::string("Значение поля \"") + field + "\" длиннее " + std::to_string(width) + " " + word + ": \"" +
           text::Head(value) + "\"";
  };
  auto not_a_date = [](const char* typed, const char* why) {
    return std::string("Значение поля \"Дата рождения\" \"") + typed + "\" " + why;
  };
  const char* kNoDay = "не дата: такого дня в календаре нет";
  const char* kNoShape = "не дата: нужна дата вида дд.мм.гггг";
  const Case cases[] = {
      {"101", "Edit35", "   ", "Строка владелец не может быть пустой!"},
      {"101", "Edit35", names, longer("Владелец", 150, names)},
      {"101", "Edit46", "123456", longer("Дом", 5, "123456")},
      {"101", "Edit47", "кор123", longer("Кор.", 5, "кор123")},
      {"101", "Edit48", "123456", longer("Кв", 5, "123456")},
      {"101", "Edit49", std::string(32, '7'), longer("Телефон", 31, std::string(32, '7'))},
      {"101", "Edit49", "8+9001", "Значение поля \"Телефон\" \"8+9001\" не номер телефона: только цифры, \"+\" может стоять первым"},
      {"101", "Edit50", "1000", "Значение поля \"Количество проживающих\" \"1000\" не целое число от 0 до 999"},
      {"101", "Edit50", "12345678901234567890",
       "Значение поля \"Количество проживающих\" \"12345678901234567890\" не целое число от 0 до 999"},
      {"101", "Edit51", "31.02.2026", not_a_date("31.02.2026", kNoDay)},
      {"101", "Edit51", "00.00.0000", not_a_date("00.00.0000", kNoDay)},
      {"101", "Edit51", "01.13.2026", not_a_date("01.13.2026", kNoDay)},
      {"101", "Edit51", "29.02.2025", not_a_date("29.02.2025", kNoDay)},
      {"101", "Edit51", "12345", not_a_date("12345", kNoShape)},
      {"101", "Edit51", "5", not_a_date("5", kNoShape)},
      {"101", "Edit51", "01.01.1800", not_a_date("01.01.1800", "вне пределов дат: с 01.01.1900 по 31.12.2100")},
      {"101", "Edit133", two_hundred_one, longer("Паспорт", 200, two_hundred_one)},
      {"101", "Edit135", digits21, longer("ЕЛС", 20, digits21)},
      {"101", "Edit134", digits51, longer("ФИАС", 50, digits51)},
      {"101", "Edit131", digits21, longer("СНИЛС", 20, digits21)},
      {"101", "Edit132", "12345", "Значение поля \"ИНН\" \"12345\" не ИНН: в нём 10 или 12 цифр"},
      {"101", "Edit132", "12345678901", "Значение поля \"ИНН\" \"12345678901\" не ИНН: в нём 10 или 12 цифр"},
      {"102", "Edit53", two_hundred_one, longer("Наименование", 200, two_hundred_one)},
      {"102", "Memo3", two_hundred_one, longer("Наим. Юр.", 200, two_hundred_one)},
      {"102", "Memo4", two_hundred_one, longer("Адрес Юр.", 200, two_hundred_one)},
      {"102", "Edit54", "770123456", "Значение поля \"ИНН\" \"770123456\" не ИНН: в нём 10 или 12 цифр"},
      {"102", "Edit55", digits51, longer("КПП", 50, digits51)},
      {"102", "Edit56", digits51, longer("P/C", 50, digits51)},
      {"102", "Edit59", digits51, longer("Дог.", 50, digits51)},
      {"102", "Memo5", two_hundred_one, longer("Банк", 200, two_hundred_one)},
  };
  // The account's rows as the card left them when it opened (its charges computed).
  auto rows = [this](const std::string& kod) {
    return Kart("*", kod == "101" ? "1" : "2") + Sql("select * from fias order by ID");
  };
  std::string opened, stored;
  for (const Case& c : cases) {
    if (c.kod != opened) {
      if (!opened.empty()) {
        EXPECT_EQ(rows(opened), stored);
        ASSERT_EQ(Run("key Esc\nkey Esc\n"), "");
      }
      OpenPanel(c.kod);
      opened = c.kod;
      stored = rows(opened);
    }
    tv::form::Control& field = *program.form.Find(c.field);
    const std::string before = FieldText(field);
    SetFieldText(field, "");
    FocusField(field);
    EXPECT_EQ(Run("type " + c.typed + "\nkey Enter\nfocused\nmessages\n"), std::string(c.field) + "\n1" + c.said + "\n")
        << c.field << " " << c.typed;
    // The next field's save does not meet this one's text (the identity fields are written together).
    SetFieldText(field, before);
  }
  EXPECT_EQ(rows(opened), stored);
  EXPECT_EQ(Chronology() + Chronology("2"), "");
}

// What a field keeps is what it means: a birth date in the program's form whatever separator or layout it
// was typed with, residents without leading zeros, a taxpayer number of 10 or 12 digits.
TEST_F(AccountPanel, DatesAndCountsAreKeptInTheirOwnForm) {
  OpenPanel("101");
  FocusField(program.form.Edit51);
  EXPECT_EQ(Run("type 1,2,1990\nkey Enter\nshow Edit51\n"), "Edit51.Text=01.02.1990\n");
  FocusField(program.form.Edit51);
  // The Russian layout's key of "." gives "ю".
  EXPECT_EQ(Run("type 3ю4ю1985\nkey Enter\nshow Edit51\n"), "Edit51.Text=03.04.1985\n");
  EXPECT_EQ(Kart("data_r"), "03.04.1985\n");
  FocusField(program.form.Edit50);
  EXPECT_EQ(Run("type 007\nkey Enter\nshow Edit50\nfocused\n"), "Edit50.Text=7\nEdit132\n");
  EXPECT_EQ(Kart("k_chel"), "7\n");
  EXPECT_EQ(Run("type 123456789012\nkey Enter\nfocused\nmessages\n"), "Edit51\n");
  EXPECT_EQ(Sql("select inn from fias where ID='101'"), "123456789012\n");
  EXPECT_EQ(Chronology(), Today() + "\t\t\tСмирнова\tИзменено значение кол-во проживающих 7\n" + Today() +
                              "\t\t\tСмирнова\tИНН 123456789012\n");
}

// Enter through every field of an individual's panel, changing nothing: the keyboard makes the whole
// round and nothing is written.
TEST_F(AccountPanel, EnterThroughUnchangedFieldsWritesNothing) {
  OpenPanel("101");
  const std::string before = Kart("*");
  std::string walk;
  for (int i = 0; i < 17; ++i) walk += "key Enter\nfocused\n";
  EXPECT_EQ(Run(walk),
            "Edit133\nEdit134\nEdit36\nEdit37\nEdit46\nEdit47\nEdit48\nEdit49\nEdit131\nEdit52\nEdit42\nEdit43\n"
            "Edit45\nEdit50\nEdit132\nEdit51\nEdit35\n");
  EXPECT_EQ(Kart("*"), before);
  EXPECT_EQ(Chronology(), "");
  EXPECT_EQ(Sql("select count(*) from fias"), "1\n");
}

// An odd value stored before the fields checked them (a birth date "12345", a phone "8+9") stops no walk
// through the panel: kept as it is, it is passed over and nothing is written; typed anew it is refused.
TEST_F(AccountPanel, AnOlderOddValueLeftAsItIsIsPassedOver) {
  ASSERT_EQ(Sql("update kart0325 set data_r = '12345', n_tel = '8+9' where ID = '1'"), "");
  OpenPanel("101");
  const std::string before = Kart("*");
  std::string walk;
  for (int i = 0; i < 17; ++i) walk += "key Enter\n";
  EXPECT_EQ(Run(walk + "focused\nmessages\n"), "Edit35\n");
  EXPECT_EQ(Kart("*"), before);
  FocusField(program.form.Edit51);
  EXPECT_EQ(Run("type 12345\nkey Enter\nfocused\nmessages\n"),
            "Edit51\n1Значение поля \"Дата рождения\" \"12345\" не дата: нужна дата вида дд.мм.гггг\n");
}

TEST_F(AccountPanel, ArrowsMoveWithoutSavingAndLeaveForTheCommandRow) {
  OpenPanel("101");
  // Up from the owner: the birth date of an individual.
  EXPECT_EQ(Run("type Другой\nkey Up\nfocused\nkey Left\nfocused\nkey Left\nfocused\nget focKart\nshow Image96\n"),
            "Edit51\nEdit52\nEdit2\nfocKart=511\nImage96.Visible=True\n");
  EXPECT_EQ(Kart("name"), "Иванов И.И.\n");
  EXPECT_EQ(Chronology(), "");
}

TEST_F(AccountPanel, AnotherSettlementTakesTheAddressWithoutTheStreet) {
  AddBookRow("insert into np (ID, name) values (2, 'Берёзовка')", program.tables.NPMemTable, "np");
  OpenPanel("101");
  // The list field is emptied, its list opens under the caption, and Enter on the list only fills it.
  EXPECT_EQ(Run("key Down x3\nfocused\nkey Delete\nkey Enter\nget ListB2\nfocused\nshow ListBox4 Count\n"),
            "Edit36\nListB2=6\nListBox4\nListBox4.Count=2\n");
  EXPECT_EQ(Run("key Down\nkey Enter\nshow Edit36\nshow Image106\n"),
            "Edit36.Text=Берёзовка\nImage106.Visible=False\n");
  EXPECT_EQ(Kart("np"), "1\n");

  EXPECT_EQ(Run("key Enter\nfocused\nshow Edit37\nshow Edit44\nshow L3\n"),
            "Edit37\nEdit37.Text=\nEdit44.Text=Берёзовка д.5\nL3.Text=Берёзовка д.5\n");
  EXPECT_EQ(Kart("np, adr, npi, uli, kod_ul"), "2\tБерёзовка д.5\tБерёзовка\t\t0\n");
  EXPECT_EQ(Chronology(), Today() + "\t\tБерёзовка\tСмирнова\tИзменено значение населенный пункт \n");

  // Berёzovka has no street yet: the list does not open. Its first street is the only one offered, and
  // an adjective takes "пер. ".
  EXPECT_EQ(Run("key Enter\nfocused\n"), "Edit37\n");
  AddBookRow("insert into ulic (ID, kod, name, punkt) values (2, '9', 'Садовый', '2')", program.tables.UlMemTable,
             "ulic");
  EXPECT_EQ(Run("key Enter\nshow ListBox4 Count\nkey Enter\nkey Enter\nfocused\nshow L3\n"),
            "ListBox4.Count=1\nEdit46\nL3.Text=Берёзовка пер. Садовый д.5\n");
  EXPECT_EQ(Kart("adr, kod_ul, uli"), "Берёзовка пер. Садовый д.5\t9\tСадовый\n");
  EXPECT_EQ(program.tables.UlMemTable.Filtered(), false);
}

// The list's filter no longer holds the account once it moved: the card stays on it all the same.
TEST_F(AccountPanel, AnAccountLeavingTheListsFilterKeepsItsCard) {
  AddBookRow("insert into np (ID, name) values (2, 'Берёзовка')", program.tables.NPMemTable, "np");
  {
    MemTable& accounts = program.tables.KartMemTable;
    auto hold = accounts.Hold();
    accounts.SetFilter("np = '1'");
    accounts.SetFiltered(true);
  }
  OpenPanel("101");
  ASSERT_EQ(Run("key Down x3\nkey Delete\nkey Enter\nkey Down\nkey Enter\nkey Enter\nkey Up x4\nfocused\n"), "Edit35\n");
  EXPECT_EQ(Run("type Петров П.П.\nkey Enter\n"), "");
  EXPECT_EQ(Sql("select ID, np, name from kart0325 order by ID"), "1\t2\tПетров П.П.\n2\t\\N\tООО Ромашка\n");
  EXPECT_EQ(program.tables.KartMemTable.FieldByName("ID").AsString(), "1");
}

TEST_F(AccountPanel, HousePartsRebuildTheAddressAndTheirNumbers) {
  OpenPanel("101");
  ASSERT_EQ(Run("key Down x5\nkey Right x2\nfocused\n"), "Edit48\n");
  EXPECT_EQ(Run("type 12\nkey Enter\nshow Edit44\n"), "Edit44.Text=Лесной ул. Садовая д.5 кв.12\n");
  EXPECT_EQ(Kart("adr, kv, kvi"), "Лесной ул. Садовая д.5 кв.12\t12\t12\n");
  EXPECT_EQ(Run("key Up x3\nkey Backspace\nkey Enter\nfocused\n"), "Edit47\n");
  EXPECT_EQ(Kart("adr, dom, domi"), "Лесной ул. Садовая кв.12\t\t0\n");
  EXPECT_EQ(Run("type 2\nkey Enter\nshow L3\n"), "L3.Text=Лесной ул. Садовая кор.2 кв.12\n");
  EXPECT_EQ(Chronology(), Today() + "\t\t\tСмирнова\tИзменено значение квартира 12\n" + Today() +
                              "\t\t\tСмирнова\tИзменено значение дом \n" + Today() +
                              "\t\t\tСмирнова\tИзменено значение корпус 2\n");
}

TEST_F(AccountPanel, ResidentsLeftEmptyBecomeZeroAndTheChargesFollow) {
  // Without its meter the account is charged by the norm per resident.
  ASSERT_EQ(Sql("delete from counts0325"), "");
  OpenPanel("101");
  ASSERT_EQ(Sql("select pr_nach, kol, summa from nach0325 where ID='1'"), "1\t10.5\t420\n2\t10\t255\n");
  program.form.StringGrid1.SetCell(1, 1, "stale");
  ASSERT_EQ(Run("key Down x5\nkey Right x2\nkey Down\nkey Right\nfocused\n"), "Edit50\n");
  EXPECT_EQ(Run("key Backspace\nkey Enter\nshow Edit50\nshow L4\nfocused\n"),
            "Edit50.Text=0\nL4.Text=Кол-во проживающих: 0.  Контролер: Петров П.П.\nEdit132\n");
  EXPECT_EQ(Kart("k_chel"), "0\n");
  EXPECT_EQ(Sql("select pr_nach, kol, summa from nach0325 where ID='1'"), "1\t0\t0\n2\t10\t255\n");
  EXPECT_NE(program.form.StringGrid1.Cells(1, 1), "stale");  // the balance block drawn again
  EXPECT_EQ(Chronology(), Today() + "\t\t\tСмирнова\tИзменено значение кол-во проживающих 0\n");
}

TEST_F(AccountPanel, PhoneBirthDateAndKindOfAccount) {
  OpenPanel("101");
  // The phone emptied, the birth date with commas, and the kind chosen from its list.
  ASSERT_EQ(Run("key Down x5\nkey Right x2\nkey Down\nfocused\n"), "Edit49\n");
  EXPECT_EQ(Run("key Backspace\nkey Enter\nshow L6\n"), "L6.Text=Телефон: Неизвестен!\n");
  EXPECT_EQ(Run("key Enter\nkey Right\ntype 01,02,1990\nkey Enter\nshow Edit51\n"), "Edit51.Text=01.02.1990\n");
  EXPECT_EQ(Kart("n_tel, data_r"), "\t01.02.1990\n");
  EXPECT_EQ(Run("key Up\nkey Left\nfocused\nkey Delete\nkey Enter\nget ListB2\nshow ListBox4 Count\n"),
            "Edit52\nListB2=8\nListBox4.Count=2\n");
  EXPECT_EQ(program.form.Image106.Height(), 40);
  EXPECT_EQ(Run("key Down\nkey Enter\nkey Enter\nfocused\n"), "Edit42\n");
  EXPECT_EQ(Kart("UF"), "Юр. Лицо\n");
  EXPECT_EQ(program.form.ImLS.Height(), 722);
  EXPECT_EQ(program.form.Image100.Height(), 666);
  // The phone and the birth date keep no chronology.
  EXPECT_EQ(Chronology(), "");
}

TEST_F(AccountPanel, BudgetAreaAndControllerFromTheirBooks) {
  AddBookRow("insert into Raion (ID, name) values (4, 'Сельский')", program.tables.RaionMemTable, "Raion");
  AddBookRow("insert into route (ID, name) values (5, 'Участок 5')", program.tables.routeMemTable, "route");
  AddBookRow("insert into kont (ID, name) values (6, 'Сидоров С.С.')", program.tables.KontMemTable, "kont");
  OpenPanel("101");
  ASSERT_EQ(Run("key Down x3\nkey Right\nfocused\n"), "Edit42\n");
  const std::string pick_second = "key Backspace\nkey Enter\nkey Down\nkey Enter\nkey Enter\n";
  EXPECT_EQ(Run(pick_second + "show L5\n" + pick_second + "show L5\n" + pick_second + "show L4\nfocused\n"),
            "L5.Text=Район: Сельский.  Участок: Участок 2\nL5.Text=Район: Сельский.  Участок: Участок 5\n"
            "L4.Text=Кол-во проживающих: 3.  Контролер: Сидоров С.С.\nEdit50\n");
  EXPECT_EQ(Kart("Raion, Raute, kont"), "4\t5\t6\n");
  EXPECT_EQ(Chronology(), "");
}

// A legal entity's details, the panel walked from the birth date down to the bank and round to the owner.
TEST_F(AccountPanel, LegalEntityDetails) {
  OpenPanel("102");
  EXPECT_EQ(Run("key Up\nfocused\nkey Up x6\nfocused\n"), "Memo5\nEdit53\n");
  EXPECT_EQ(Run("type Ромашка-2\nkey Enter\ntype ООО \"Ромашка\"\nkey Enter\ntype г. Лесной\nkey Enter\n"
                "type 7701234567\nkey Enter\ntype 7702\nkey Enter\ntype 4070\nkey Enter\ntype Д-1\nkey Enter\n"
                "type Банк 'Лес'\nkey Enter\nfocused\n"),
            "Edit35\n");
  EXPECT_EQ(Kart("Uname, UnameAll, Uadres, inn, kpp, rc, dog, bank", "2"),
            "Ромашка-2\tООО \"Ромашка\"\tг. Лесной\t7701234567\t7702\t4070\tД-1\tБанк 'Лес'\n");
  EXPECT_EQ(Chronology("2"), "");
}

TEST_F(AccountPanel, TheIdentityRowIsCreatedOnceAndUpdatedByTheAccountsNumber) {
  OpenPanel("102");
  // Fields left empty write nothing, not even an empty row.
  EXPECT_EQ(Run("key Enter\nkey Right\nkey Enter\nkey Left\nfocused\n"), "Edit134\n");
  EXPECT_EQ(Sql("select count(*) from fias where ID='102'"), "0\n");
  tv::form::FocusSelected(program.form.Edit131);

  EXPECT_EQ(Run("type 111-222\nkey Right\nfocused\n"), "Edit132\n");
  EXPECT_EQ(Sql("select pasp, els, fias, snils, inn from fias where ID='102'"), "\t\t\t111-222\t\n");
  // Another workstation's value of a field not shown here is overwritten with the panel's five texts,
  // but never doubled into a second row.
  EXPECT_EQ(Run("type 550123456789\nkey Enter\nfocused\n"), "Edit51\n");
  EXPECT_EQ(Sql("select count(*), max(inn) from fias where ID='102'"), "1\t550123456789\n");
  EXPECT_EQ(Chronology("2"),
            Today() + "\t\t\tСмирнова\tСНИЛС 111-222\n" + Today() + "\t\t\tСмирнова\tИНН 550123456789\n");
  EXPECT_EQ(Sql("select count(*) from fias where ID='101'"), "1\n");
}

TEST_F(AccountPanel, PassportAndRegisterCodeKeys) {
  OpenPanel("101");
  // Left in the passport is the caret's: no save, no move. Right saves and moves to "ЕЛС".
  EXPECT_EQ(Run("key Enter\ntype 4600 000001\nkey Left\nfocused\n"), "Edit133\n");
  EXPECT_EQ(Sql("select pasp from fias where ID='101'"), "4500 123456\n");
  EXPECT_EQ(Run("key Right\nfocused\n"), "Edit135\n");
  EXPECT_EQ(Sql("select pasp, els from fias where ID='101'"), "4600 000001\tELS1\n");
  // Left in "ФИАС" saves and stays.
  EXPECT_EQ(Run("key Enter\ntype F-2\nkey Left\nfocused\n"), "Edit134\n");
  EXPECT_EQ(Sql("select fias from fias where ID='101'"), "F-2\n");
  EXPECT_EQ(Chronology(), Today() + "\t\t\tСмирнова\tПаспортные данные  4600 000001\n" + Today() +
                              "\t\t\tСмирнова\tКод ФИАС F-2\n");
}

// A save the database refuses, in an older month or while a job runs changes nothing in memory, on the
// card or in the database, and the keyboard stays in the field.
TEST_F(AccountPanel, RefusedSavesChangeNothing) {
  OpenPanel("101");
  const std::string march = Kart("*");
  // Longer than the phone's column.
  ASSERT_EQ(Run("key Down x5\nkey Right x2\nkey Down\nfocused\n"), "Edit49\n");
  EXPECT_EQ(Run("messages\ntype 1234567890123456789012345678901234567890\nkey Enter\nfocused\nshow L6\n"),
            "Edit49\nL6.Text=Телефон: 89001234567\n");
  EXPECT_NE(Run("messages\n"), "");
  EXPECT_EQ(program.tables.KartMemTable.FieldByName("n_tel").AsString(), "89001234567");

  // A job runs: the worker marks the card's code.
  program.g.focKart = "f51";
  EXPECT_EQ(Run("key Backspace\nkey Enter\nfocused\nmessages\n"), "Edit49\n1" + std::string(kEditWhileJob) + "\n");
  program.g.focKart = "51";
  EXPECT_EQ(Kart("*"), march);

  // February: the panel opens for looking only; a field reached there saves nothing.
  ASSERT_EQ(Run("key Esc\nkey Down x2\nkey Enter\nkey Up x2\nkey Enter\nfocused\nmessages\n"),
            "Edit2\n1В данном периоде редактирование запрещено!\n");
  const std::string february = Sql("select * from kart0225 where ID='1'");
  program.form.Edit35.SetFocus();
  EXPECT_EQ(Run("type Другой\nkey Enter\nfocused\nmessages\nshow L2\n"),
            "Edit35\n1В данном периоде редактирование запрещено!\nL2.Text=Иванов (февраль)\n");
  program.form.Edit131.SetFocus();
  EXPECT_EQ(Run("type 000\nkey Enter\nfocused\n"), "Edit131\n");
  EXPECT_EQ(Sql("select * from kart0225 where ID='1'"), february);
  EXPECT_EQ(Sql("select snils from fias where ID='101'"), "123-456\n");
  EXPECT_EQ(program.tables.KartMemTable.FieldByName("name").AsString(), "Иванов (февраль)");
  EXPECT_EQ(Chronology(), "");
}

}  // namespace
}  // namespace tv::cards::test
