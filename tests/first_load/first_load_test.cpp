// The first load through job 41 on the panels' folder (three months, March 2025 open): workbooks
// generated here, chosen through the driver's dialog answers, and the rows checked by SQL.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "first_load_fixture.h"
#include "platform/office/workbook.h"
#include "platform/office/zip_package.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"
#include "worker/exchange/input_workbook.h"
#include "worker/jobs/job_list.h"

namespace tv::panels::test {
namespace {


TEST_F(FirstLoadJob, TheAccountsWorkbookMakesTheClockMonthAndLoadsItsAccounts) {
  WriteAccounts();
  EXPECT_EQ(Load("ls.xlsx"), "1Загружено 3, пропущено 0. Создан месяц k" + clock);
  EXPECT_EQ(One("select per from period where id = (select max(id) from period)"), "k" + clock);
  EXPECT_EQ(One("select id from period where per = 'k" + clock + "'"), "4");
  EXPECT_EQ(Sql("select ID, KOD, N_DU, NAME, ADR, NP, KOD_UL, DOM, KORP, KV, N_TEL, K_CHEL, DATA_N, DATA_R, UF, DOMI, "
                "ULI, NPI, KVI, GRAF from " + Kart() + " order by KOD"),
            (std::vector<std::string>{
                "1\t1001\t1\tИванов Иван\tСосновка ул.Лесная д.12 кв.3\t1\t1\t12\t\t3\t89001112233\t2\t01." +
                    clock.substr(0, 2) + ".20" + clock.substr(2) + "\t17.05.1970\tФиз. Лицо\t12\tЛесная\tСосновка\t3"
                    "\t0,0,0,0,0,0,0,0,0,0,0,0,",
                "2\t1002\t1\tПетров Пётр\tСосновка ул.лесная д.14\t1\t1\t14\t\t\t\t1\t01." + clock.substr(0, 2) +
                    ".20" + clock.substr(2) + "\t\tФиз. Лицо\t14\tлесная\tСосновка\t0\t0,0,0,0,0,0,0,0,0,0,0,0,",
                "3\t1003\t1\tООО Ромашка\tБерёзовка ул.Садовая д.7\t2\t2\t7\t\t\t\t1\t01." + clock.substr(0, 2) +
                    ".20" + clock.substr(2) + "\t\tЮр. Лицо\t7\tСадовая\tБерёзовка\t0\t0,0,0,0,0,0,0,0,0,0,0,0,"}));
  EXPECT_EQ(Sql("select UNAME, UNAMEALL, UADRES, INN, DOG from " + Kart() + " where KOD = '1003'"),
            (std::vector<std::string>{"ООО \"Ромашка\"\tООО \"Ромашка\"\tБерёзовка, Садовая 7\t7701234567\tД-15"}));
  // The books took the names once, "лесная" found as "Лесная" in its own settlement.
  EXPECT_EQ(Sql("select id, name from np order by id"), (std::vector<std::string>{"1\tСосновка", "2\tБерёзовка"}));
  EXPECT_EQ(Sql("select id, kod, punkt, name from ulic order by id"),
            (std::vector<std::string>{"1\t1\t1\tЛесная", "2\t2\t2\tСадовая"}));
  EXPECT_EQ(Sql("select r.name, k.name from " + Kart() + " a join route r on cast(r.id as varchar(11)) = a.raute join kont k on "
                "cast(k.id as varchar(11)) = a.kont"),
            (std::vector<std::string>{"Участок 1\tПетрова Анна"}));
  // The screen shows the new month with its accounts and the books with the new rows.
  EXPECT_EQ(SelectedMonth(), "k" + clock);
  EXPECT_EQ(program.tables.KartMemTable.RecordCount(), 3);
  EXPECT_EQ(program.tables.kartdMemTable.RecordCount(), 3);
  EXPECT_EQ(program.tables.UlMemTable.RecordCount(), 2);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ls (ошибки).xlsx"));
}

TEST_F(FirstLoadJob, ABadRowIsSkippedWithItsReasonInColumn20AndTheFirstEmptyRowEndsTheLoad) {
  std::vector<InputRow> rows;
  for (int i = 1; i <= 8; ++i)
    rows.push_back(AccountRow(std::to_string(2000 + i), "Жилец " + std::to_string(i), "Сосновка", "Лесная",
                              std::to_string(i), "", "1"));
  rows[3] = AccountRow("2004", "", "Сосновка", "Лесная", "4", "", "1");  // sheet row 5: no holder
  rows[4] = AccountRow("2005", "Жилец 5", "Сосновка", "Лесная", "12а", "", "1");
  rows[5] = AccountRow("2006", "Жилец 6", "Сосновка", "Лесная", "6", "1б", "1");
  rows[6] = AccountRow("", "", "", "", "", "", "");  // ends the load: row 9 is not read, and is named
  tv::test::WriteInputSheet(dir.Path() / "abonents_ls.xlsx", tv::test::AccountHeaders(), rows);

  EXPECT_EQ(Load("abonents_ls.xlsx"), "1Загружено 3, пропущено 3. Создан месяц k" + clock +
                                          "; строка 9 после пустой строки 8 не загружена");
  EXPECT_EQ(Sql("select KOD from " + Kart() + " order by KOD"), (std::vector<std::string>{"2001", "2002", "2003"}));
  const std::vector<std::string> board = Board();
  const std::vector<std::string> expected = {
      "Пропущены строки файла abonents_ls.xlsx:",
      "Строка 5: Пустое значение поля \"ФИО\" недопустимо!",
      "Строка 6: Номер дома \"12а\" не число",
      "Строка 7: Номер квартиры \"1б\" не число",
      "Файл abonents_ls.xlsx: строка 9 после пустой строки 8 не загружена",
      "Причины записаны в столбец 20 копии abonents_ls (ошибки).xlsx рядом с файлом"};
  ASSERT_GE(board.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(board.end() - static_cast<long>(expected.size()), board.end()), expected);

  // The copy carries the reasons; the operator's own file is as it was.
  worker::InputWorkbook copy(dir.Path() / "abonents_ls (ошибки).xlsx");
  EXPECT_EQ(copy.Text(5, 20), "Пустое значение поля \"ФИО\" недопустимо!");
  EXPECT_EQ(copy.Text(6, 20), "Номер дома \"12а\" не число");
  EXPECT_EQ(copy.Text(4, 20), "");
  EXPECT_EQ(copy.Text(9, 20), "строка 9 после пустой строки 8 не загружена");
  EXPECT_EQ(worker::InputWorkbook(dir.Path() / "abonents_ls.xlsx").Text(5, 20), "");
}

// Texts past the account's columns are refused naming the field and its width, in any letters; a text of
// the width itself is written.
TEST_F(FirstLoadJob, AccountTextsPastTheirColumnAreRefusedNamingTheField) {
  InputRow phone = AccountRow("3004", "Жилец", "Сосновка", "Лесная", "4", "", "1");
  phone[8] = std::string(32, '7');
  tv::test::WriteInputSheet(
      dir.Path() / "ls.xlsx", tv::test::AccountHeaders(),
      {AccountRow("3001", std::string(151, 'z'), "Сосновка", "Лесная", "1", "", "1"),
       AccountRow("3002", "Жилец", "Сосновка", "Лесная", "123456", "", "1"), phone,
       AccountRow("3003", [] { std::string n; for (int i = 0; i < 150; ++i) n += "я"; return n; }(), "Сосновка",
                  "Лесная", "3", "", "1")});
  EXPECT_EQ(Load("ls.xlsx"), "1Загружено 1, пропущено 3. Создан месяц k" + clock);
  EXPECT_EQ(Sql("select KOD, char_length(NAME) from " + Kart()), (std::vector<std::string>{"3003\t150"}));
  const std::vector<std::string> board = Board();
  EXPECT_EQ(std::vector<std::string>(board.end() - 4, board.end() - 1),
            (std::vector<std::string>{
                "Строка 2: Значение поля \"ФИО\" длиннее 150 символов: \"" + std::string(40, 'z') + "…\"",
                "Строка 3: Значение поля \"Дом\" длиннее 5 символов: \"123456\"",
                "Строка 4: Значение поля \"Телефон\" длиннее 31 символа: \"" + std::string(32, '7') + "\""}));
}

TEST_F(FirstLoadJob, TheSameAccountsTwiceAddNobodyAndKeepTheirStartDates) {
  WriteAccounts();
  Load("ls.xlsx");
  const std::string first_day = "01." + clock.substr(0, 2) + ".20" + clock.substr(2);
  // A new account starts with the month; column 22 is for the accounts already there.
  EXPECT_EQ(Sql("select ID, KOD, DATA_N from " + Kart() + " order by ID"),
            (std::vector<std::string>{"1\t1001\t" + first_day, "2\t1002\t" + first_day, "3\t1003\t" + first_day}));
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(Load("ls.xlsx"), "1Загружено 0, пропущено 0, уже были: 3");
    // Only the account whose column 22 holds a date takes it; the empty ones keep theirs.
    EXPECT_EQ(Sql("select ID, KOD, DATA_N from " + Kart() + " order by ID"),
              (std::vector<std::string>{"1\t1001\t15.01.2020", "2\t1002\t" + first_day, "3\t1003\t" + first_day}));
  }
  EXPECT_EQ(One("select count(*) from period"), "4");
}

TEST_F(FirstLoadJob, ANewAccountTakesTheIdAfterTheLargestAndAStartDateOnlyFromADate) {
  WriteAccounts();
  Load("ls.xlsx");
  // An account the operator added with a large id meanwhile.
  Sql("insert into " + Kart() + " (ID, KOD, DATA_N) values ('200001', '5000', '01.02.2021')");
  InputRow changed = AccountRow("1002", "Петров Пётр", "Сосновка", "Лесная", "14", "", "1");
  changed[21] = InputDay{2019, 3, 1};
  InputRow kept = AccountRow("5000", "Новиков", "Сосновка", "Лесная", "1", "", "1");
  tv::test::WriteInputSheet(dir.Path() / "more ls.xlsx", tv::test::AccountHeaders(),
                            {changed, kept, AccountRow("1004", "Новый", "Ивановка", "Мира", "2", "5", "3")});
  EXPECT_EQ(Load("more ls.xlsx"), "1Загружено 1, пропущено 0, уже были: 2");
  EXPECT_EQ(Sql("select ID, KOD, DATA_N from " + Kart() + " where KOD in ('1002', '5000', '1004') order by KOD"),
            (std::vector<std::string>{"2\t1002\t01.03.2019", "200002\t1004\t01." + clock.substr(0, 2) + ".20" +
                                                                 clock.substr(2),
                                      "200001\t5000\t01.02.2021"}));
}

TEST_F(FirstLoadJob, TheKindIsTakenFromTheFilesOwnName) {
  std::filesystem::create_directory(dir.Path() / "ls.xlsx.d");
  WriteAccounts("ls.xlsx.d/abonents.xlsx");
  EXPECT_EQ(Load("ls.xlsx.d/abonents.xlsx"),
            "1Файл abonents.xlsx не загружен: его имя должно содержать ls.xlsx, plat.xlsx, pribor.xlsx, nach.xlsx "
            "или saldo.xlsx");
  EXPECT_EQ(One("select count(*) from period"), "3");
  // A cancelled dialog ends the job without a word.
  EXPECT_EQ(Load(""), "");
}

TEST_F(FirstLoadJob, ChargesMetersBalancesAndPaymentsGoToTheAccountsTheyName) {
  WriteAccounts();
  Load("ls.xlsx");
  auto charge = [](const std::string& kod, const std::string& kind, const std::string& norm, double price,
                   double value) {
    InputRow r(12);
    r[0] = kod;
    r[1] = kind;
    r[2] = norm;
    r[3] = price;
    r[4] = value;
    r[5] = std::string("1");
    r[6] = InputDay{2020, 1, 1};
    r[8] = std::string("1,5");
    r[10] = InputDay{2021, 2, 1};
    return r;
  };
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(),
                            {charge("1001", "Холодная вода", "Норма ХВС", 45.5, 4.2),
                             charge("1002", "холодная вода", "норма хвс", 99, 9),
                             charge("1002", "Водоотведение", "Норма стоки", 30.25, 3),
                             charge("9999", "Полив", "Норма полива", 10, 1)});
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 3, пропущено 1");
  // The first row of a kind sets its tariff and the first row of a norm its value; the unknown account's
  // row still names its kind, tariff and norm.
  EXPECT_EQ(Sql("select ID, KOD, NAME, DATA_N, TNDS, TARIF, PR_NACH from TARIF" + clock + " order by ID"),
            (std::vector<std::string>{"1\t1\tХолодная вода\t01." + clock.substr(0, 2) + ".20" + clock.substr(2) +
                                          "\t45.5\t45.5\t1",
                                      "2\t2\tВодоотведение\t01." + clock.substr(0, 2) + ".20" + clock.substr(2) +
                                          "\t30.25\t30.25\t2",
                                      "3\t3\tПолив\t01." + clock.substr(0, 2) + ".20" + clock.substr(2) + "\t10\t10\t3"}));
  EXPECT_EQ(Sql("select ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP, DN from UDOB" + clock + " order by ID"),
            (std::vector<std::string>{"1\t1\t1\t1\tНорма ХВС\t4.2\t1\t01.01.2020",
                                      "2\t2\t2\t2\tНорма стоки\t3\t1\t01.01.2020",
                                      "3\t3\t3\t3\tНорма полива\t1\t1\t01.01.2020"}));
  EXPECT_EQ(Sql("select ID, KOD_UD, PR_NACH, DATA_N, DATA_K, KOIF from KART_U" + clock + " order by ID, PR_NACH"),
            (std::vector<std::string>{"1\t1\t1\t01.02.2021\t\t1.5", "2\t1\t1\t01.02.2021\t\t1.5",
                                      "2\t2\t2\t01.02.2021\t\t1.5"}));
  EXPECT_EQ(One("select count(distinct I) from KART_U" + clock), "3");
  EXPECT_EQ(Board().end()[-2], "Строка 5: лицевой счет 9999 не найден");

  InputRow meter = KitchenMeter();
  meter[11] = InputDay{2026, 11, 25};
  InputRow bad_date = meter;
  bad_date[0] = std::string("1002");
  bad_date[4] = std::string("скоро");
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {meter, meter, bad_date});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 2, пропущено 1");
  const std::string day = os::FormatShortDate(os::Today());
  EXPECT_EQ(Sql("select ID, IND_COU, NOM_COU, PR_COUNT, VM_DN, VM_DK, VM_POKN, VM_POKK, VM_MAX, PR_UST, MESTO, VM_NOMER, "
                "DATA_POKK from COUNTS" + clock + " order by IND_COU"),
            (std::vector<std::string>{
                "1\t" + day + "1\t1\t1\t01.06.2020\t01.06.2026\t10\t12.5\t99999\t1\t1\tN-77\t25.11.2026",
                "1\t" + day + "2\t1\t1\t01.06.2020\t01.06.2026\t10\t12.5\t99999\t1\t1\tN-77\t25.11.2026"}));
  EXPECT_EQ(Sql("select KOD, VM_PRI from " + Kart() + " order by KOD"),
            (std::vector<std::string>{"1001\tд", "1002\t", "1003\t"}));
  EXPECT_EQ(Board().end()[-2], "Строка 4: Значение поля \"Поверка до\" \"скоро\" не дата");
  // The same meters under another name are refused; other meters of the same day take the next keys.
  std::filesystem::copy_file(dir.Path() / "pribor.xlsx", dir.Path() / "pribor2 pribor.xlsx");
  EXPECT_TRUE(Load("pribor2 pribor.xlsx").starts_with("1Файл уже загружен ")) << Load("pribor2 pribor.xlsx");
  InputRow other_meter = meter;
  other_meter[2] = std::string("Ванная");
  other_meter[7] = std::string("N-78");
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {other_meter});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(One("select max(IND_COU) from COUNTS" + clock), day + "3");

  auto balance = [](const std::string& kod, double kol, const InputCell& sum, const std::string& kind,
                    const std::string& norm) { return InputRow{kod, kol, sum, kind, norm}; };
  tv::test::WriteInputSheet(dir.Path() / "saldo.xlsx", tv::test::BalanceHeaders(),
                            {balance("1001", 2, 91.0, "Холодная вода", "Норма ХВС"),
                             balance("1002", 1, std::string("-30,25"), "водоотведение", "норма стоки"),
                             balance("1003", 1, 5.0, "Газ", "Норма ХВС"),
                             balance("1003", 1, 5.0, "Холодная вода", "Нет такой")});
  EXPECT_EQ(Load("saldo.xlsx"), "1Загружено 2, пропущено 2");
  EXPECT_EQ(Sql("select ID, KOL, SUMMA, ID_TARIF, PR_NACH from SALDO" + clock + " order by ID"),
            (std::vector<std::string>{"1\t2\t91\t1\t1", "2\t1\t-30.25\t2\t2"}));

  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), 100.5, InputDay{2026, 12, 3}, std::string("17"),
                                      std::string("касса")},
                             InputRow{std::string("8888"), 5.0, InputDay{2026, 12, 3}},
                             InputRow{std::string("1002"), std::string("30,25"), std::string("04.12.2026"),
                                      std::string("18")},
                             InputRow{std::string("1003"), std::monostate{}, InputDay{2026, 12, 3}}});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 2, пропущено 2");
  EXPECT_EQ(Sql("select ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M from PLAT" + clock +
                " order by ID"),
            (std::vector<std::string>{"1\t1\t0\t100.5\t03.12.2026\t17\tо\tкасса\tСмирнова Е.В.",
                                      "2\t2\t0\t30.25\t04.12.2026\t18\tо\t\tСмирнова Е.В."}));
  const std::vector<std::string> board = Board();
  EXPECT_EQ(std::vector<std::string>(board.end() - 4, board.end() - 1),
            (std::vector<std::string>{"Пропущены строки файла plat.xlsx:", "Строка 3: лицевой счет 8888 не найден",
                                      "Строка 5: Пустое значение поля \"Сумма\" недопустимо!"}));
  // The same payments again: refused whole, nothing doubled.
  EXPECT_TRUE(Load("plat.xlsx").starts_with("1Файл уже загружен "));
  EXPECT_EQ(One("select count(*) from PLAT" + clock), "2");
  EXPECT_EQ(program.tables.PlatMemTable.RecordCount(), 2);
}

TEST_F(FirstLoadJob, ALoadGoesIntoTheOpenMonthWhateverMonthTheScreenShows) {
  WriteAccounts();
  Load("ls.xlsx");
  SelectMonth("k0325");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), 10.0, InputDay{2026, 12, 3}}});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(One("select count(*) from PLAT" + clock), "1");
  EXPECT_EQ(One("select count(*) from PLAT0325"), "0");
  EXPECT_EQ(Board().back(), "Данные загружены в открытый месяц k" + clock + ", на экране выбран k0325");
  EXPECT_EQ(SelectedMonth(), "k0325");
}

TEST_F(FirstLoadJob, AWorkbookOtherThanAccountsMakesNoMonth) {
  // Without the accounts of the clock's month the open month is March: the meters go there.
  InputRow meter(12);
  meter[0] = std::string("1");
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {meter});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 0, пропущено 1");
  EXPECT_EQ(One("select count(*) from period"), "3");
}

TEST_F(FirstLoadJob, AMonthThatCannotBeMadeLeavesNoTablesAndNoPeriod) {
  // A table of the month left by hand makes its CREATE fail half way through the set.
  Sql("CREATE TABLE COUNTS" + clock + " (ID VARCHAR(11))");
  WriteAccounts();
  EXPECT_TRUE(Load("ls.xlsx").starts_with("1Файл ls.xlsx не загружен: "));
  EXPECT_EQ(One("select count(*) from period"), "3");
  EXPECT_EQ(One("select count(*) from rdb$relations where rdb$relation_name in ('KART" + clock + "', 'KART_U" +
                clock + "', 'TARIF" + clock + "', 'UDOB" + clock + "')"),
            "0");
  EXPECT_EQ(SelectedMonth(), "k0325");
}

TEST_F(FirstLoadJob, PaymentsGivenBeforeTheirAccountsCanBeGivenAgainAndABrokenFileWritesNothing) {
  WriteAccounts();
  Load("ls.xlsx");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1009"), 10.0, InputDay{2026, 12, 3}}});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 0, пропущено 1");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
  Sql("insert into " + Kart() + " (ID, KOD) values ('9', '1009')");
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(One("select count(*) from PLAT" + clock), "1");

  // Not a workbook at all: told with its reason, nothing written or remembered.
  {
    std::ofstream out(dir.Path() / "saldo.xlsx");
    out << "1001;5;Холодная вода\n";
  }
  const std::string said = Load("saldo.xlsx");
  EXPECT_TRUE(said.starts_with("1Файл saldo.xlsx не загружен: ")) << said;
  EXPECT_EQ(One("select count(*) from SALDO" + clock), "0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "1");
}

// The guard knows plat.xlsx by its payments: the same workbook saved again by another program, or with
// an amount typed as text, is refused with the first load's date and operator; other payments load.
TEST_F(FirstLoadJob, TheSamePaymentsSavedAgainAreRefused) {
  WriteAccounts();
  Load("ls.xlsx");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), 390.75, InputDay{2026, 12, 3}, std::string("17")},
                             InputRow{std::string("8888"), 5.0, InputDay{2026, 12, 3}}});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 1, пропущено 1");
  {
    auto resaved = office::Workbook::Open(dir.Path() / "plat.xlsx");
    resaved->Save(dir.Path() / "resaved plat.xlsx");
  }
  tv::test::WriteInputSheet(dir.Path() / "typed plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string(" 1001"), std::string("390,75"), std::string("03.12.2026"),
                                      std::string("17")},
                             InputRow{std::string("8888"), std::string("5"), InputDay{2026, 12, 3}}});
  for (const char* name : {"resaved plat.xlsx", "typed plat.xlsx"}) {
    const std::string said = Load(name);
    EXPECT_TRUE(said.starts_with("1Файл уже загружен ")) << name << ": " << said;
    EXPECT_TRUE(said.ends_with("(Смирнова Е.В.), строк: 2. Данные не загружены.")) << said;
  }
  EXPECT_EQ(One("select sum(SUMMA) from PLAT" + clock), "390.75");
  tv::test::WriteInputSheet(dir.Path() / "other plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), 390.75, InputDay{2026, 12, 4}, std::string("18")}});
  EXPECT_EQ(Load("other plat.xlsx"), "1Загружено 1, пропущено 0");
}

// Each row of a workbook is written once: a workbook corrected where the load named a bad row writes that
// row alone, and one saved again (the same rows in a new zip) writes nothing and is refused.
TEST_F(FirstLoadJob, AWorkbookCorrectedOrSavedAgainWritesOnlyRowsNotWrittenBefore) {
  WriteAccounts();
  Load("ls.xlsx");
  const auto resave = [&](const std::string& name) {
    auto book = office::Workbook::Open(dir.Path() / name);
    book->Save(dir.Path() / ("resaved " + name));
    return "resaved " + name;
  };
  InputRow charge(12);
  charge[0] = std::string("1001");
  charge[1] = std::string("Холодная вода");
  charge[2] = std::string("Норма ХВС");
  charge[3] = 55.5;
  charge[4] = 10.2;
  charge[6] = InputDay{2020, 1, 1};
  InputRow sewer = charge;
  sewer[0] = std::string("1002");
  sewer[1] = std::string("Водоотведение");
  sewer[2] = std::string("Норма стоки");
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {charge, sewer});
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 2, пропущено 0");
  InputRow meter(12);
  meter[0] = std::string("1001");
  meter[1] = std::string("СВ-15");
  meter[3] = InputDay{2020, 6, 1};
  meter[4] = InputDay{2026, 6, 1};
  meter[5] = 10.0;
  meter[6] = 10.0;
  meter[7] = std::string("N-77");
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {meter});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 1, пропущено 0");
  for (const std::string name : {"nach.xlsx", "pribor.xlsx"}) {
    const std::string said = Load(resave(name));
    EXPECT_TRUE(said.starts_with("1Файл уже загружен ")) << name << ": " << said;
    EXPECT_TRUE(said.ends_with(". Данные не загружены.")) << said;
  }
  EXPECT_EQ(One("select count(*) from KART_U" + clock), "2");
  EXPECT_EQ(One("select count(*) from COUNTS" + clock), "1");

  const auto payment = [](const std::string& kod, const InputCell& sum) {
    return InputRow{kod, sum, InputDay{2026, 12, 3}, std::string("17")};
  };
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {payment("1001", 100.5), payment("1002", std::string("7l,00")), payment("1003", 5.0)});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 2, пропущено 1");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {payment("1001", 100.5), payment("1002", std::string("71,00")), payment("1003", 5.0)});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 1, пропущено 2");
  const std::vector<std::string> board = Board();
  const auto named = std::find_if(board.begin(), board.end(), [](const std::string& line) {
    return line.starts_with("Строка 2: строка загружена раньше из файла plat.xlsx ");
  });
  EXPECT_NE(named, board.end());
  EXPECT_EQ(Sql("select ID, SUMMA from PLAT" + clock + " order by ID"),
            (std::vector<std::string>{"1\t100.5", "2\t71", "3\t5"}));
  const std::string again = Load(resave("plat.xlsx"));
  EXPECT_TRUE(again.ends_with("(Смирнова Е.В.), строк: 3. Данные не загружены.")) << again;

  const auto balance = [](const std::string& kod, const InputCell& sum, const std::string& kind,
                          const std::string& norm) { return InputRow{kod, 1.0, sum, kind, norm}; };
  tv::test::WriteInputSheet(dir.Path() / "saldo.xlsx", tv::test::BalanceHeaders(),
                            {balance("1001", 91.0, "Холодная вода", "Норма ХВС"),
                             balance("1002", std::string("-3O,25"), "Водоотведение", "Норма стоки")});
  EXPECT_EQ(Load("saldo.xlsx"), "1Загружено 1, пропущено 1");
  tv::test::WriteInputSheet(dir.Path() / "saldo.xlsx", tv::test::BalanceHeaders(),
                            {balance("1001", 91.0, "Холодная вода", "Норма ХВС"),
                             balance("1002", std::string("-30,25"), "Водоотведение", "Норма стоки")});
  EXPECT_EQ(Load("saldo.xlsx"), "1Загружено 1, пропущено 1");
  EXPECT_EQ(Sql("select ID, SUMMA from SALDO" + clock + " order by ID"),
            (std::vector<std::string>{"1\t91", "2\t-30.25"}));
}

// The services and meters of an account, written as the accountant gives them; `as` shows each date and
// number another way (a long date, two decimals, a date typed as text) as a re-formatted workbook does.
struct Shown {
  const char* name;
  std::function<InputCell(InputDay)> date;
  std::function<InputCell(double)> number;
};
std::vector<InputRow> ChargeRows(const Shown& as) {
  auto row = [&](const std::string& kod, const std::string& kind, const std::string& norm, double price,
                 double value) {
    return InputRow{kod,        kind, norm, as.number(price), as.number(value), std::string("1"),
                    as.date({2020, 1, 1}), std::monostate{}, as.number(1), std::monostate{},
                    as.date({2021, 2, 1}), std::monostate{}};
  };
  return {row("1001", "Холодная вода", "Норма ХВС", 54.46, 4.2), row("1003", "Холодная вода", "Норма ХВС", 54.46, 4.2),
          row("1001", "Водоотведение", "Норма стоки", 30.25, 3)};
}
std::vector<InputRow> MeterRows(const Shown& as) {
  return {InputRow{std::string("1002"), std::string("СВ-15"), std::string("Кухня"), as.date({2020, 6, 1}),
                   as.date({2026, 6, 1}), as.number(10), as.number(12.5), std::string("N-500"), std::string("П-1"),
                   std::monostate{}, std::monostate{}, as.date({2026, 11, 25})}};
}

// A workbook saved again after the accountant changed how its dates or numbers are shown, or typed its
// dates as text, holds the rows loaded before: refused, nothing added, the charges the same after re-indexing.
TEST_F(FirstLoadJob, ServicesAndMetersShownAnotherWayAreTheRowsLoadedBefore) {
  WriteAccounts();
  Load("ls.xlsx");
  const Shown plain{"plain", [](InputDay d) -> InputCell { return d; }, [](double n) -> InputCell { return n; }};
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), ChargeRows(plain));
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), MeterRows(plain));
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 3, пропущено 0");
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 1, пропущено 0");
  jobs::Reindexing(program);
  const std::string charges = "select ID, PR_NACH, KOL, SUMMA from NACH" + clock + " order by ID, PR_NACH";
  const std::vector<std::string> charged = Sql(charges);
  ASSERT_FALSE(charged.empty());
  const std::vector<std::string> services = Sql("select ID, KOD_UD, PR_NACH, DATA_N, KOIF from KART_U" + clock +
                                                " order by ID, PR_NACH");
  const std::vector<std::string> meters =
      Sql("select ID, VM_DN, VM_DK, VM_POKN, VM_POKK, VM_NOMER, DATA_POKK from COUNTS" + clock);

  const Shown other_ways[] = {
      {"long dates", [](InputDay d) -> InputCell { return InputShown{d, "d mmmm yyyy"}; },
       [](double n) -> InputCell { return n; }},
      {"iso dates", [](InputDay d) -> InputCell { return InputShown{d, "yyyy-mm-dd"}; },
       [](double n) -> InputCell { return n; }},
      {"two decimals", [](InputDay d) -> InputCell { return d; },
       [](double n) -> InputCell { return InputShown{n, "0.00"}; }},
      {"thousands grouped", [](InputDay d) -> InputCell { return d; },
       [](double n) -> InputCell { return InputShown{n, "# ##0.000"}; }},
      {"dates as text",
       [](InputDay d) -> InputCell {
         char text[11];
         std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
         return std::string(text);
       },
       [](double n) -> InputCell { return n; }},
      {"numbers as text", [](InputDay d) -> InputCell { return d; },
       [](double n) -> InputCell {
         std::string text = os::FormatFloat("0.00", n, ',');
         return text;
       }},
  };
  for (const Shown& as : other_ways) {
    const std::string nach = std::string(as.name) + " nach.xlsx", pribor = std::string(as.name) + " pribor.xlsx";
    tv::test::WriteInputSheet(dir.Path() / nach, tv::test::ChargeHeaders(), ChargeRows(as));
    tv::test::WriteInputSheet(dir.Path() / pribor, tv::test::MeterHeaders(), MeterRows(as));
    for (const std::string& name : {nach, pribor}) {
      const std::string said = Load(name);
      EXPECT_TRUE(said.starts_with("1Файл уже загружен ") && said.ends_with(". Данные не загружены.")) << name << ": "
                                                                                                         << said;
    }
  }
  EXPECT_EQ(Sql("select ID, KOD_UD, PR_NACH, DATA_N, KOIF from KART_U" + clock + " order by ID, PR_NACH"), services);
  EXPECT_EQ(Sql("select ID, VM_DN, VM_DK, VM_POKN, VM_POKK, VM_NOMER, DATA_POKK from COUNTS" + clock), meters);
  jobs::Reindexing(program);
  EXPECT_EQ(Sql(charges), charged);
}

// A row naming a stored row (the account's service of a kind over the same dates, its meter, its balance
// of a kind, its payment by document) with other values corrects that row in its place, once, and the
// board names the old and the new values; loaded again it is refused as loaded before.
TEST_F(FirstLoadJob, ACorrectedRowTakesThePlaceOfTheRowItCorrectsAndIsNamed) {
  WriteAccounts();
  Load("ls.xlsx");
  const auto charge = [](const InputCell& factor) {
    return InputRow{std::string("1001"), std::string("Холодная вода"), std::string("Норма ХВС"), 54.46, 4.2,
                    std::string("1"), InputDay{2020, 1, 1}, std::monostate{}, factor, std::monostate{},
                    InputDay{2021, 2, 1}};
  };
  const auto meter = [](const std::string& number, double current) {
    return InputRow{std::string("1002"), std::string("СВ-15"), std::string("Кухня"), InputDay{2020, 6, 1},
                    InputDay{2026, 6, 1}, 10.0, current, number};
  };
  const auto balance = [](const InputCell& quantity, const InputCell& sum) {
    return InputRow{std::string("1003"), quantity, sum, std::string("Холодная вода"), std::string("Норма ХВС")};
  };
  const auto payment = [](const InputCell& sum) {
    return InputRow{std::string("1003"), sum, InputDay{2026, 12, 3}, std::string("7")};
  };
  struct Step {
    const char* file;
    std::vector<std::string> headers;
    InputRow first, corrected;
    const char* named;   // the board's line for the correction
    const char* stored;  // a statement giving the stored rows of the account
    std::vector<std::string> after;
  };
  const std::vector<Step> steps = {
      {"nach.xlsx", tv::test::ChargeHeaders(), charge(1.0), charge(std::string("0,5")),
       "Строка 2: исправлена услуга \"Холодная вода\" лицевого счета 1001 с 01.02.2021: коэффициент: было \"1\", "
       "стало \"0,5\"",
       "select KOD_UD, KOIF from KART_U", {"1\t0.5"}},
      {"pribor.xlsx", tv::test::MeterHeaders(), meter("N-500", 12.5), meter("N-501", 12.5),
       "Строка 2: исправлен прибор учета лицевого счета 1002 N-500: номер: было \"N-500\", стало \"N-501\"",
       "select VM_NOMER, VM_POKK from COUNTS", {"N-501\t12.5"}},
      {"saldo.xlsx", tv::test::BalanceHeaders(), balance(2.0, 91.0), balance(2.0, std::string("19")),
       "Строка 2: исправлено сальдо лицевого счета 1003 (Холодная вода, Норма ХВС): сумма: было \"91\", стало \"19\"",
       "select KOL, SUMMA from SALDO", {"2\t19"}},
      // A quantity is kept to thousandths: 2,004 is another quantity than 2.
      {"saldo.xlsx", tv::test::BalanceHeaders(), balance(2.0, std::string("19")), balance(2.004, std::string("19")),
       "Строка 2: исправлено сальдо лицевого счета 1003 (Холодная вода, Норма ХВС): количество: было \"2\", стало "
       "\"2,004\"",
       "select KOL, SUMMA from SALDO", {"2.004\t19"}},
      {"plat.xlsx", tv::test::PaymentHeaders(), payment(300.0), payment(30.0),
       "Строка 2: исправлена оплата по документу 7 лицевого счета 1003: сумма: было \"300\", стало \"30\"",
       "select SUMMA, NOM_DOC from PLAT", {"30\t7"}},
  };
  for (const Step& step : steps) {
    const std::string first = std::string("first ") + step.file, corrected = std::string("corrected ") + step.file;
    tv::test::WriteInputSheet(dir.Path() / first, step.headers, {step.first});
    tv::test::WriteInputSheet(dir.Path() / corrected, step.headers, {step.corrected});
    const std::string said = Load(first);
    EXPECT_TRUE(said == "1Загружено 1, пропущено 0" || said.starts_with("1Файл уже загружен ")) << first << ": "
                                                                                                  << said;
    EXPECT_EQ(Load(corrected), "1Загружено 0, исправлено 1, пропущено 0") << step.file;
    const std::vector<std::string> board = Board();
    EXPECT_NE(std::find(board.begin(), board.end(), step.named), board.end()) << step.named;
    EXPECT_NE(std::find(board.begin(), board.end(), "Исправлены строки файла " + corrected + ":"), board.end());
    EXPECT_EQ(Sql(std::string(step.stored) + clock), step.after) << step.file;
    // Loaded again, the correction is a row loaded before.
    const std::string again = Load(corrected);
    EXPECT_TRUE(again.starts_with("1Файл уже загружен ")) << step.file << ": " << again;
    EXPECT_EQ(Sql(std::string(step.stored) + clock), step.after) << step.file;
  }

  // A service given another norm: the account's service tokens are built again with it by the re-indexing.
  jobs::Reindexing(program);
  const std::string tokens = "select UDOB from " + Kart() + " where KOD = '1001'";
  EXPECT_EQ(One(tokens), "t1ru1d");
  InputRow renormed = charge(std::string("0,5"));
  renormed[2] = std::string("Норма ХВС 2");
  tv::test::WriteInputSheet(dir.Path() / "renormed nach.xlsx", tv::test::ChargeHeaders(), {renormed});
  EXPECT_EQ(Load("renormed nach.xlsx"), "1Загружено 0, исправлено 1, пропущено 0");
  jobs::Reindexing(program);
  EXPECT_EQ(One(tokens), "t1ru2d");
  EXPECT_EQ(One("select count(*) from KART_U" + clock), "1");
}

// A correction is refused where the stored row takes none: a meter's readings (those posted since would be
// lost), a service stored twice; the row is skipped with the old and the new values and nothing is added
// beside the stored row. A payment another source posted under the same number is another payment: the
// workbook's posts beside it and leaves it as it was.
TEST_F(FirstLoadJob, ACorrectionTheStoredRowCannotTakeIsRefusedAndNamed) {
  WriteAccounts();
  Load("ls.xlsx");
  Sql("insert into PLAT" + clock + " (ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB) values ('1', '1', '0', 300, "
      "'03.12.2026', '9', 'к')");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), 30.0, InputDay{2026, 12, 3}, std::string("9")}});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(Sql("select ID_PLAT, SUMMA, NOM_DOC, PR_SUB from PLAT" + clock + " order by PR_SUB"),
            (std::vector<std::string>{"1\t300\t9\tк", "2\t30\t9\tо"}));

  const auto meter = [](double current) {
    return InputRow{std::string("1002"), std::string("СВ-15"), std::string("Кухня"), InputDay{2020, 6, 1},
                    InputDay{2026, 6, 1}, 10.0, current, std::string("N-500")};
  };
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {meter(12.5)});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 1, пропущено 0");
  tv::test::WriteInputSheet(dir.Path() / "new pribor.xlsx", tv::test::MeterHeaders(), {meter(14)});
  EXPECT_EQ(Load("new pribor.xlsx"), "1Загружено 0, пропущено 1");
  EXPECT_EQ(Sql("select VM_NOMER, VM_POKK from COUNTS" + clock), (std::vector<std::string>{"N-500\t12.5"}));
  EXPECT_EQ(Board().end()[-2],
            "Строка 2: прибор учета лицевого счета 1002 N-500: показания загрузкой не исправляются, введите их в "
            "карточке лицевого счета: текущие показания: было \"12.5\", стало \"14\"");

  const InputRow service{std::string("1001"), std::string("Холодная вода"), std::string("Норма ХВС"), 54.46, 4.2,
                         std::string("1"), std::monostate{}, std::monostate{}, 1.0};
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {service, service});
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 2, пропущено 0");
  InputRow halved = service;
  halved[8] = 0.5;
  tv::test::WriteInputSheet(dir.Path() / "half nach.xlsx", tv::test::ChargeHeaders(), {halved});
  EXPECT_EQ(Load("half nach.xlsx"), "1Загружено 0, пропущено 1");
  EXPECT_EQ(Sql("select KOIF from KART_U" + clock), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(Board().end()[-2],
            "Строка 2: услуг \"Холодная вода\" лицевого счета 1001 в базе 2: какую из них исправляет строка, не "
            "определить, строка не загружена");
}

// Amounts bounded as the card bounds them: finite, whole kopecks, within the one bound; each bad row skipped
// with its reason and the value as the sheet shows it, the good ones written. A balance without an amount is refused with a word.
TEST_F(FirstLoadJob, AmountsTheCardWouldRefuseAreSkippedWithTheirRow) {
  WriteAccounts();
  Load("ls.xlsx");
  const InputDay day{2026, 12, 3};
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), std::string("nan"), day},
                             InputRow{std::string("1001"), std::string("inf"), day},
                             InputRow{std::string("1001"), std::string("1e308"), day},
                             InputRow{std::string("1001"), 1e20, day},
                             InputRow{std::string("1001"), 150.505, day},
                             InputRow{std::string("1001"), std::string("-0,01"), day},
                             InputRow{std::string("1001"), 150.5, day}});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 2, пропущено 5");
  EXPECT_EQ(Sql("select SUMMA from PLAT" + clock + " order by SUMMA"), (std::vector<std::string>{"-0.01", "150.5"}));
  const std::vector<std::string> board = Board();
  EXPECT_EQ(std::vector<std::string>(board.end() - 7, board.end() - 1),
            (std::vector<std::string>{"Пропущены строки файла plat.xlsx:",
                                      "Строка 2: Значение поля \"Сумма\" \"nan\" не число",
                                      "Строка 3: Значение поля \"Сумма\" \"inf\" не число",
                                      "Строка 4: Значение поля \"Сумма\" \"1e308\" не число",
                                      "Строка 5: Значение поля \"Сумма\" \"1E+20\" больше наибольшего допустимого 99 999 999,99",
                                      "Строка 6: Значение поля \"Сумма\" \"150,505\" не в целых копейках"}));

  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(),
                            {InputRow{std::string("1001"), std::string("Холодная вода"), std::string("Норма ХВС"), 45.5,
                                      4.2, std::string("1")}});
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 1, пропущено 0");
  tv::test::WriteInputSheet(
      dir.Path() / "saldo.xlsx", tv::test::BalanceHeaders(),
      {InputRow{std::string("1001"), 2.0, std::monostate{}, std::string("Холодная вода"), std::string("Норма ХВС")},
       InputRow{std::string("1002"), 1.0, std::string("nan"), std::string("Холодная вода"), std::string("Норма ХВС")},
       InputRow{std::string("1003"), 1.0, 12.5, std::string("Холодная вода"), std::string("Норма ХВС")}});
  EXPECT_EQ(Load("saldo.xlsx"), "1Загружено 1, пропущено 2");
  EXPECT_EQ(Sql("select ID, SUMMA from SALDO" + clock), (std::vector<std::string>{"3	12.5"}));
  const std::vector<std::string> notes = Board();
  EXPECT_EQ(std::vector<std::string>(notes.end() - 3, notes.end() - 1),
            (std::vector<std::string>{"Строка 2: Пустое значение поля \"Сумма\" недопустимо!",
                                      "Строка 3: Значение поля \"Сумма\" \"nan\" не число"}));
}

// One bound for every amount and quantity a workbook brings: a payment of 90 000 000 000 000,01 or 1e-300,
// a volume of 1e308 or a reading beyond the bound skip their row, named with the value as the sheet shows it;
// the largest amount the bound allows is written.
TEST_F(FirstLoadJob, AmountsAndQuantitiesBeyondTheOneBoundSkipTheirRowNamingTheValue) {
  WriteAccounts();
  Load("ls.xlsx");
  const InputDay day{2026, 12, 3};
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), 90000000000000.01, day},
                             InputRow{std::string("1001"), 1e-300, day},
                             InputRow{std::string("1001"), std::string("100 000 000,00"), day},
                             InputRow{std::string("1001"), 99999999.99, day}});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 1, пропущено 3");
  EXPECT_EQ(Sql("select cast(SUMMA as numeric(18, 2)) from PLAT" + clock), (std::vector<std::string>{"99999999.99"}));
  std::vector<std::string> board = Board();
  EXPECT_EQ(std::vector<std::string>(board.end() - 4, board.end() - 1),
            (std::vector<std::string>{
                "Строка 2: Значение поля \"Сумма\" \"9E+13\" больше наибольшего допустимого 99 999 999,99",
                "Строка 3: Значение поля \"Сумма\" \"1E-300\" не в целых копейках",
                "Строка 4: Значение поля \"Сумма\" \"100 000 000,00\" больше наибольшего допустимого 99 999 999,99"}));

  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(),
                            {InputRow{std::string("1001"), std::string("Холодная вода"), std::string("Норма ХВС"), 45.5,
                                      4.2, std::string("1")}});
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 1, пропущено 0");
  const auto balance = [](const std::string& account, double quantity) {
    return InputRow{account, quantity, 12.5, std::string("Холодная вода"), std::string("Норма ХВС")};
  };
  tv::test::WriteInputSheet(dir.Path() / "saldo.xlsx", tv::test::BalanceHeaders(),
                            {balance("1001", 1e308), balance("1002", 1e-300), balance("1003", 10.2)});
  EXPECT_EQ(Load("saldo.xlsx"), "1Загружено 1, пропущено 2");
  EXPECT_EQ(Sql("select ID, KOL from SALDO" + clock), (std::vector<std::string>{"3\t10.2"}));
  board = Board();
  EXPECT_EQ(std::vector<std::string>(board.end() - 3, board.end() - 1),
            (std::vector<std::string>{
                "Строка 2: Значение поля \"Количество\" \"1E+308\" больше наибольшего допустимого 99 999 999,999",
                "Строка 3: Значение поля \"Количество\" \"1E-300\" не в целых тысячных"}));

  InputRow meter(12);
  meter[0] = std::string("1001");
  meter[1] = std::string("СВ-15");
  meter[2] = std::string("Кухня");
  meter[5] = 10.0;
  meter[6] = 1e308;
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {meter});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 0, пропущено 1");
  EXPECT_EQ(One("select count(*) from COUNTS" + clock), "0");
}

// Cells that only look like payments: a number cell whose text is no number, a payment of nothing, a date
// cell of no real day or of a year the trade has no payments in, texts past their column's width. Each row
// is refused naming its field and why, a long value quoted by its first characters; the others are written,
// their control characters and bytes that are no UTF-8 left out of what is stored.
TEST_F(FirstLoadJob, CellsThatAreNoPaymentAreRefusedNamingTheirField) {
  WriteAccounts();
  Load("ls.xlsx");
  const InputDay day{2026, 12, 3};
  const auto row = [](InputCell amount, InputCell date, const std::string& document = "",
                      const std::string& remark = "") {
    return InputRow{std::string("1001"), std::move(amount), std::move(date), document, remark};
  };
  // The amounts 7001 and 7002, the days of January 2031 and the texts in capitals mark the cells whose XML
  // is then rewritten.
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {row(7001.0, day), row(7002.0, day), row(0.0, day), row(10.0, InputDay{2031, 1, 1}),
                             row(10.0, InputDay{2031, 1, 2}), row(10.0, InputDay{2031, 1, 3}),
                             row(10.0, std::string("05.12.1800")), row(10.0, InputDay{1950, 5, 5}),
                             row(10.0, day, "12345678901"), row(10.0, day, "", std::string(101, 'z')),
                             row(10.0, day, "", "HUGE"), row(10.0, day, "Д-1", "ок-CTRL-NOTUTF8-"),
                             row(150.5, day, "1234567890", std::string(100, 'w'))});
  office::ZipPackage zip = office::ZipPackage::Read(dir.Path() / "plat.xlsx");
  std::string sheet = zip.Get("xl/worksheets/sheet1.xml"), strings = zip.Get("xl/sharedStrings.xml");
  const auto rewrite = [](std::string& xml, const std::string& from, const std::string& to) {
    const size_t at = xml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    xml.replace(at, from.size(), to);
  };
  const auto serial = [](int january) {
    return "<v>" + std::to_string(static_cast<long>(os::ToSerial(std::chrono::year{2031} / 1 / january))) + "</v>";
  };
  rewrite(sheet, "<v>7001</v>", "<v>12abc</v>");
  rewrite(sheet, "<v>7002</v>", "<v>0x10</v>");
  rewrite(sheet, serial(1), "<v>-1</v>");
  rewrite(sheet, serial(2), "<v>NaN</v>");
  rewrite(sheet, serial(3), "<v>1e300</v>");
  rewrite(strings, "CTRL", "_x001B__x0000_");
  rewrite(strings, "NOTUTF8", "\xFF");
  rewrite(strings, "HUGE", std::string(1 << 20, 'z'));  // past what a spreadsheet program writes in a cell
  zip.Set("xl/worksheets/sheet1.xml", sheet);
  zip.Set("xl/sharedStrings.xml", strings);
  zip.Write(dir.Path() / "hostile plat.xlsx");

  EXPECT_EQ(Load("hostile plat.xlsx"), "1Загружено 2, пропущено 11");
  EXPECT_EQ(Sql("select SUMMA, NOM_DOC, PS_TXT from PLAT" + clock + " order by SUMMA"),
            (std::vector<std::string>{"10\tД-1\tок--\xEF\xBF\xBD-", "150.5\t1234567890\t" + std::string(100, 'w')}));
  std::map<int, std::string> refused;
  for (const std::string& line : Board())
    if (line.starts_with("Строка ")) refused[std::stoi(line.substr(std::string("Строка ").size()))] = line;
  const std::string z40 = std::string(40, 'z') + "…";
  const std::map<int, std::string> plain = {
      {2, "Строка 2: Значение поля \"Сумма\" \"12abc\" не число"},
      {3, "Строка 3: Значение поля \"Сумма\" \"0x10\" не число"},
      {4, "Строка 4: Значение поля \"Сумма\" \"0\" равно нулю: оплата без суммы не вносится"},
      {6, "Строка 6: Значение поля \"Дата\" \"NaN\" не дата"},
      {8, "Строка 8: Значение поля \"Дата\" \"05.12.1800\" вне пределов дат: с 01.01.1990 по 31.12.2100"},
      {9, "Строка 9: Значение поля \"Дата\" \"05.05.1950\" вне пределов дат: с 01.01.1990 по 31.12.2100"},
      {10, "Строка 10: Значение поля \"Документ\" длиннее 10 символов: \"12345678901\""},
      {11, "Строка 11: Значение поля \"Комментарий\" длиннее 100 символов: \"" + z40 + "\""},
      {12, "Строка 12: Значение поля \"Комментарий\" длиннее 100 символов: \"" + z40 + "\""},
  };
  for (const auto& [at, said] : plain) EXPECT_EQ(refused[at], said);
  // A serial day of -1 or 1e300 is named as the sheet shows it, whatever that is.
  for (int at : {5, 7}) {
    EXPECT_TRUE(refused[at].starts_with("Строка " + std::to_string(at) + ": Значение поля \"Дата\" \"")) << refused[at];
    EXPECT_TRUE(refused[at].ends_with("\" вне пределов дат: с 01.01.1990 по 31.12.2100")) << refused[at];
  }
}

// A month being closed refuses every row alike: the load ends with one word for the operator, not the
// engine's text for each row, and writes nothing.
TEST_F(FirstLoadJob, AWorkbookRefusedByAClosingIsToldOnce) {
  WriteAccounts();
  Load("ls.xlsx");
  Sql("CREATE EXCEPTION TV_MONTH_CLOSED 'Месяц закрыт на другом рабочем месте'");
  Sql("CREATE TRIGGER TV_CLOSED_PLAT FOR PLAT" + clock + " BEFORE INSERT AS BEGIN EXCEPTION TV_MONTH_CLOSED; END");
  std::vector<InputRow> rows(300, InputRow{std::string("1001"), 10.0, InputDay{2026, 12, 3}});
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(), rows);
  const int board_before = std::stoi(Show("Memo1", "LineCount"));
  EXPECT_EQ(Load("plat.xlsx"),
            "1Файл plat.xlsx не загружен: месяц сейчас закрывается на другом рабочем месте, запись в него запрещена. "
            "Когда закрытие закончится, войдите в программу заново и загрузите файл в новый месяц");
  EXPECT_EQ(std::stoi(Show("Memo1", "LineCount")), board_before);
  EXPECT_EQ(One("select count(*) from PLAT" + clock), "0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
}

// A cell that points past the workbook's list of strings is a damaged book: refused with a word, not
// "loaded 0, skipped 0".
TEST_F(FirstLoadJob, AWorkbookWithAStringItDoesNotHoldIsRefused) {
  WriteAccounts();
  Load("ls.xlsx");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), 10.0, InputDay{2026, 12, 3}}});
  office::ZipPackage zip = office::ZipPackage::Read(dir.Path() / "plat.xlsx");
  std::string sheet = zip.Get("xl/worksheets/sheet1.xml");
  // The account number of row 2 is the sixth string (after the five headers).
  const size_t at = sheet.find("<v>5</v>");
  ASSERT_NE(at, std::string::npos) << sheet;
  sheet.replace(at, 8, "<v>500</v>");
  zip.Set("xl/worksheets/sheet1.xml", sheet);
  zip.Write(dir.Path() / "broken plat.xlsx");
  const std::string said = Load("broken plat.xlsx");
  EXPECT_EQ(said,
            "1Файл broken plat.xlsx не загружен: Книга broken plat.xlsx повреждена: ячейка ссылается на строку №500, а в "
            "книге их 6. Откройте её в табличной программе, сохраните заново и загрузите ещё раз");
  EXPECT_EQ(One("select count(*) from PLAT" + clock), "0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
}

// A workbook cut short in the copying, or with a sheet whose XML breaks off, is refused in words: the zip
// and XML libraries' English is for the log.
TEST_F(FirstLoadJob, ADamagedWorkbookIsRefusedInWordsAndNothingIsWritten) {
  WriteAccounts();
  Load("ls.xlsx");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), 10.0, InputDay{2026, 12, 3}}});
  std::ifstream in(dir.Path() / "plat.xlsx", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::ofstream(dir.Path() / "cut plat.xlsx", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  office::ZipPackage zip = office::ZipPackage::Read(dir.Path() / "plat.xlsx");
  const std::string sheet = zip.Get("xl/worksheets/sheet1.xml");
  zip.Set("xl/worksheets/sheet1.xml", sheet.substr(0, sheet.size() / 2));
  zip.Write(dir.Path() / "torn plat.xlsx");
  for (const std::string name : {"cut plat.xlsx", "torn plat.xlsx"}) {
    testing::internal::CaptureStderr();
    const std::string said = Load(name);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "1Файл " + name + " не загружен: Файл повреждён или это не книга Excel: " + name);
    EXPECT_NE(log.find("workbook " + (dir.Path() / name).string() + " not read: "), std::string::npos) << log;
  }
  EXPECT_EQ(One("select count(*) from PLAT" + clock), "0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
}


// Texts past the columns they are written to, in the meters', charges' and balances' workbooks: each row is
// refused naming its field and the column's width, as the database declares it, and quoting the value's first
// 40 characters; a refused row writes nothing, not even a new name in a book.
std::string Repeated(const std::string& letter, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += letter;
  return out;
}

struct OverLongCell {
  int col;          // 1-based, as the workbook's columns
  InputCell value;
  std::string said;  // the refusal after "Строка N: "
};

// The workbook of one base row per case, each with its cell put in; returns the board's lines of the rows.
std::vector<std::string> RowsRefused(const std::vector<std::string>& board) {
  std::vector<std::string> out;
  for (const std::string& line : board)
    if (line.starts_with("Строка ")) out.push_back(line);
  return out;
}

std::vector<InputRow> RowsWith(const InputRow& base, const std::vector<OverLongCell>& cases) {
  std::vector<InputRow> rows;
  for (const OverLongCell& c : cases) {
    InputRow row = base;
    row[static_cast<size_t>(c.col - 1)] = c.value;
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> LinesOf(const std::vector<OverLongCell>& cases) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < cases.size(); ++i) lines.push_back("Строка " + std::to_string(i + 2) + ": " + cases[i].said);
  return lines;
}

std::string Quoted40(const std::string& letter) { return "\"" + Repeated(letter, 40) + "…\""; }

TEST_F(FirstLoadJob, MeterTextsPastTheirColumnAreRefusedNamingTheField) {
  WriteAccounts();
  Load("ls.xlsx");
  const InputRow meter = KitchenMeter();
  const std::vector<OverLongCell> cases = {
      {2, Repeated("т", 51), "Значение поля \"Тип\" длиннее 50 символов: " + Quoted40("т")},
      {3, Repeated("м", 101), "Значение поля \"Место\" длиннее 100 символов: " + Quoted40("м")},
      {8, Repeated("n", 102), "Значение поля \"Номер\" длиннее 101 символа: " + Quoted40("n")},
      {9, Repeated("p", 102), "Значение поля \"Пломба\" длиннее 101 символа: " + Quoted40("p")},
      {10, Repeated("g", 1000), "Значение поля \"Номер ГИС\" длиннее 101 символа: " + Quoted40("g")},
      {11, std::string("связь-123456"), "Значение поля \"Связь\" длиннее 11 символов: \"связь-123456\""},
      {7, 99999999.999, "Значение поля \"Текущие\" длиннее 11 символов: \"99999999,999\""},
  };
  const std::string kinds = One("select count(*) from pribuch"), places = One("select count(*) from mesto");
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), RowsWith(meter, cases));
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 0, пропущено " + std::to_string(cases.size()));
  EXPECT_EQ(RowsRefused(Board()), LinesOf(cases));
  EXPECT_EQ(One("select count(*) from COUNTS" + clock), "0");
  EXPECT_EQ(One("select count(*) from pribuch"), kinds);
  EXPECT_EQ(One("select count(*) from mesto"), places);
  EXPECT_EQ(One("select count(*) from " + Kart() + " where VM_PRI = 'д'"), "0");
  // Each text at its width is written.
  InputRow full = meter;
  full[1] = Repeated("т", 50);
  full[2] = Repeated("м", 100);
  full[7] = Repeated("n", 101);
  full[10] = Repeated("с", 11);
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {full});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(One("select char_length(VM_NOMER) || '/' || char_length(PR_NACH) from COUNTS" + clock), "101/11");
}

TEST_F(FirstLoadJob, ChargeTextsPastTheirColumnAreRefusedNamingTheField) {
  WriteAccounts();
  Load("ls.xlsx");
  const InputRow charge = ColdWater();
  const std::vector<OverLongCell> cases = {
      {2, Repeated("в", 51), "Значение поля \"Вид начисления\" длиннее 50 символов: " + Quoted40("в")},
      {3, Repeated("н", 51), "Значение поля \"Норматив\" длиннее 50 символов: " + Quoted40("н")},
      {6, std::string("суточная-11"), "Значение поля \"Тип нормы\" длиннее 10 символов: \"суточная-11\""},
      {10, std::string("прибор-0011"), "Значение поля \"Прибор\" длиннее 10 символов: \"прибор-0011\""},
      {9, 1.23456789012, "Значение поля \"Коэффициент\" длиннее 10 символов: \"1,23456789012\""},
  };
  const std::string kinds = One("select count(*) from vid_nachis");
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), RowsWith(charge, cases));
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 0, пропущено " + std::to_string(cases.size()));
  EXPECT_EQ(RowsRefused(Board()), LinesOf(cases));
  for (const std::string table : {"KART_U", "TARIF", "UDOB"})
    EXPECT_EQ(One("select count(*) from " + table + clock), "0") << table;
  EXPECT_EQ(One("select count(*) from vid_nachis"), kinds);
}

// The balances' workbook writes no text of its own: a kind, a norm or an account past any column is not
// found, and named by its first 40 characters.
TEST_F(FirstLoadJob, BalanceNamesPastAnyColumnAreNotFoundAndQuotedShort) {
  WriteAccounts();
  Load("ls.xlsx");
  const InputRow charge = ColdWater();
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {charge});
  ASSERT_EQ(Load("nach.xlsx"), "1Загружено 1, пропущено 0");
  const InputRow balance{std::string("1001"), 2.0, 91.0, std::string("Холодная вода"), std::string("Норма ХВС")};
  const std::vector<OverLongCell> cases = {
      {4, Repeated("в", 5000), "вид начисления " + Quoted40("в") + " не найден"},
      {5, Repeated("н", 5000), "норматив " + Quoted40("н") + " не найден"},
      {1, Repeated("7", 5000), "лицевой счет " + Repeated("7", 40) + "… не найден"},
  };
  tv::test::WriteInputSheet(dir.Path() / "saldo.xlsx", tv::test::BalanceHeaders(), RowsWith(balance, cases));
  EXPECT_EQ(Load("saldo.xlsx"), "1Загружено 0, пропущено " + std::to_string(cases.size()));
  EXPECT_EQ(RowsRefused(Board()), LinesOf(cases));
  EXPECT_EQ(One("select count(*) from SALDO" + clock), "0");
}

// The accounts' names of an area, a controller and a contract are checked against the widths the database
// declares, the books' as the month's.
TEST_F(FirstLoadJob, AccountBookNamesPastTheirColumnAreRefusedNamingTheField) {
  const InputRow account = AccountRow("4001", "Жилец", "Сосновка", "Лесная", "1", "", "1");
  const std::vector<OverLongCell> cases = {
      {10, Repeated("у", 101), "Значение поля \"Участок\" длиннее 100 символов: " + Quoted40("у")},
      {11, Repeated("к", 101), "Значение поля \"Контролер\" длиннее 100 символов: " + Quoted40("к")},
      {19, Repeated("д", 27), "Значение поля \"Договор\" длиннее 26 символов: \"" + Repeated("д", 27) + "\""},
      {3, Repeated("с", 51), "Значение поля \"Населенный пункт\" длиннее 50 символов: " + Quoted40("с")},
  };
  const std::string areas = One("select count(*) from route"), controllers = One("select count(*) from kont"),
                    settlements = One("select count(*) from np");
  tv::test::WriteInputSheet(dir.Path() / "ls.xlsx", tv::test::AccountHeaders(), RowsWith(account, cases));
  EXPECT_EQ(Load("ls.xlsx"), "1Загружено 0, пропущено " + std::to_string(cases.size()) + ". Создан месяц k" + clock);
  EXPECT_EQ(RowsRefused(Board()), LinesOf(cases));
  EXPECT_EQ(One("select count(*) from " + Kart()), "0");
  EXPECT_EQ(One("select count(*) from route"), areas);
  EXPECT_EQ(One("select count(*) from kont"), controllers);
  EXPECT_EQ(One("select count(*) from np"), settlements);
}

// The engine refusing the load itself, not one of its rows, is told in Russian; its English goes to standard
// error alone.
TEST_F(FirstLoadJob, AnEnginesRefusalOfTheLoadIsToldInRussianAndItsTextLogged) {
  WriteAccounts();
  Load("ls.xlsx");
  // The month's payments without their document number: the load's first reading of them fails.
  Sql("alter table PLAT" + clock + " drop NOM_DOC");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), 10.0, InputDay{2026, 12, 3}}});
  testing::internal::CaptureStderr();
  const std::string said = Load("plat.xlsx");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "1Файл plat.xlsx не загружен: Ошибка базы данных.");
  EXPECT_NE(log.find("NOM_DOC"), std::string::npos) << log;
  EXPECT_EQ(One("select count(*) from PLAT" + clock), "0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
}

// The headers and rows with their columns in the order `order` gives (the old column indexes, from 0).
std::pair<std::vector<std::string>, std::vector<InputRow>> Reordered(const std::vector<std::string>& headers,
                                                                     const std::vector<InputRow>& rows,
                                                                     const std::vector<size_t>& order) {
  std::pair<std::vector<std::string>, std::vector<InputRow>> out;
  for (size_t i : order) out.first.push_back(headers.at(i));
  for (const InputRow& row : rows) {
    InputRow moved;
    for (size_t i : order) moved.push_back(i < row.size() ? row[i] : InputCell{});
    out.second.push_back(std::move(moved));
  }
  return out;
}

// A workbook saved again with its columns moved, headers and all, is read by the headers: the same
// payments and balances as the workbook in its first order, and that workbook given after it is the file
// loaded before. The accounts' columns are found by name too, in any letter case and with other blanks.
TEST_F(FirstLoadJob, ColumnsAreFoundByTheirHeadersInAnyOrder) {
  std::vector<InputRow> accounts = {AccountRow("1001", "Иванов Иван", "Сосновка", "Лесная", "12", "3", "2")};
  std::vector<std::string> account_headers = tv::test::AccountHeaders();
  account_headers[0] = "ЛИЦЕВОЙ  СЧЁТ";
  account_headers[12] = "юр адрес";
  const auto moved_accounts = Reordered(account_headers, accounts, {7, 1, 0, 3, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13,
                                                                    14, 15, 16, 17, 18, 19, 20, 21});
  tv::test::WriteInputSheet(dir.Path() / "ls.xlsx", moved_accounts.first, moved_accounts.second);
  EXPECT_EQ(Load("ls.xlsx"), "1Загружено 1, пропущено 0. Создан месяц k" + clock);
  EXPECT_EQ(Sql("select KOD, NAME, ADR, K_CHEL from " + Kart()),
            (std::vector<std::string>{"1001\tИванов Иван\tСосновка ул.Лесная д.12 кв.3\t2"}));

  const InputDay day{2026, 12, 5};
  const std::vector<InputRow> payments = {
      InputRow{std::string("1001"), 200.0, day, std::string("Д-1"), std::string("касса")},
      InputRow{std::string("1001"), 96.3, day, std::string("Д-2"), std::string("банк")}};
  const auto swapped = Reordered(tv::test::PaymentHeaders(), payments, {0, 2, 1, 4, 3});
  tv::test::WriteInputSheet(dir.Path() / "moved plat.xlsx", swapped.first, swapped.second);
  EXPECT_EQ(Load("moved plat.xlsx"), "1Загружено 2, пропущено 0");
  EXPECT_EQ(Sql("select SUMMA, DAT, NOM_DOC, PS_TXT from PLAT" + clock + " order by NOM_DOC"),
            (std::vector<std::string>{"200\t05.12.2026\tД-1\tкасса", "96.3\t05.12.2026\tД-2\tбанк"}));
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(), payments);
  EXPECT_TRUE(Load("plat.xlsx").starts_with("1Файл уже загружен ")) << Load("plat.xlsx");
  EXPECT_EQ(One("select count(*) from PLAT" + clock), "2");

  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {ColdWater()});
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 1, пропущено 0");
  const std::vector<InputRow> balances = {
      InputRow{std::string("1001"), 2.0, 95.0, std::string("Холодная вода"), std::string("Норма ХВС")}};
  const auto turned = Reordered(tv::test::BalanceHeaders(), balances, {4, 3, 2, 1, 0});
  tv::test::WriteInputSheet(dir.Path() / "saldo.xlsx", turned.first, turned.second);
  EXPECT_EQ(Load("saldo.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(Sql("select KOL, SUMMA from SALDO" + clock), (std::vector<std::string>{"2\t95"}));
}

// A workbook whose row 1 lacks a column its kind reads, or names one twice, is refused in words before
// any row is read, and writes nothing.
TEST_F(FirstLoadJob, AWorkbookMissingAColumnOrNamingItTwiceIsRefusedBeforeAnyRow) {
  WriteAccounts();
  Load("ls.xlsx");
  const InputRow payment{std::string("1001"), 150.0, InputDay{2026, 12, 5}, std::string("7"), std::string("x")};
  struct Case {
    std::vector<std::string> headers;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"Лицевой счет", "Summa", "Дата", "Документ", "Комментарий"},
       "1Файл plat.xlsx не загружен: в строке 1 нет заголовка столбца \"Сумма\""},
      {{"Лицевой счет", "Сумма", "Дата", "Документ"},
       "1Файл plat.xlsx не загружен: в строке 1 нет заголовка столбца \"Комментарий\""},
      {{"Счет", "Сумма", "", "Документ", "Комментарий"},
       "1Файл plat.xlsx не загружен: в строке 1 нет заголовков столбцов \"Лицевой счет\", \"Дата\""},
      {{"Лицевой счет", "Сумма", "Дата", "Документ", "сумма"},
       "1Файл plat.xlsx не загружен: в строке 1 два столбца \"Сумма\" (2 и 5), неясно, какой из них читать"},
  };
  for (const Case& c : cases) {
    tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", c.headers, {payment});
    EXPECT_EQ(Load("plat.xlsx"), c.said);
  }
  EXPECT_EQ(One("select count(*) from PLAT" + clock), "0");
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", {"Лицевой счет", "Вид начисления", "Норматив"}, {ColdWater()});
  EXPECT_EQ(Load("nach.xlsx"),
            "1Файл nach.xlsx не загружен: в строке 1 нет заголовков столбцов \"Тариф\", \"Норма\", \"Тип нормы\", "
            "\"Норма с\", \"Норма по\", \"Коэффициент\", \"Прибор\", \"Услуга с\", \"Услуга по\"");
  EXPECT_EQ(One("select count(*) from KART_U" + clock), "0");
}

// Residents are a whole number of people: anything else is refused naming its row and field, so that the
// re-indexing never meets it; a number given with blanks or leading zeros is stored plainly.
TEST_F(FirstLoadJob, ResidentsAreAWholeNumberOfPeople) {
  struct Case {
    InputCell residents;
    std::string stored;  // empty: refused
  };
  const std::vector<Case> cases = {
      {std::string("12abc"), ""}, {std::string("0x10"), ""}, {std::string("1e999"), ""},
      {std::string("nan"), ""},   {std::string("-5"), ""},   {std::string("-0"), ""},
      {std::string("\xF0\x9F\x98\x80"), ""},  // an emoji
      {std::string("\xE2\x80\x8F" "3"), ""},   // a right-to-left mark before the digit
      {std::string("1000"), ""},  {2.5, ""},
      {std::string("0"), "0"},    {std::string("007"), "7"}, {4.0, "4"}, {std::string("999"), "999"}};
  std::vector<InputRow> rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    InputRow row = AccountRow(std::to_string(3000 + i), "Жилец", "Сосновка", "Лесная", "1", "", "");
    row[7] = cases[i].residents;
    rows.push_back(std::move(row));
  }
  rows.back()[17] = InputDay{1900, 1, 1};  // the first day a file's dates may take
  tv::test::WriteInputSheet(dir.Path() / "ls.xlsx", tv::test::AccountHeaders(), rows);
  Load("ls.xlsx");
  std::map<int, std::string> refused;
  for (const std::string& line : Board())
    if (line.starts_with("Строка ")) refused[std::stoi(line.substr(std::string("Строка ").size()))] = line;
  for (size_t i = 0; i < cases.size(); ++i) {
    const int row = static_cast<int>(i) + 2;
    const std::vector<std::string> stored =
        Sql("select K_CHEL from " + Kart() + " where KOD = '" + std::to_string(3000 + i) + "'");
    if (cases[i].stored.empty()) {
      EXPECT_TRUE(stored.empty()) << row;
      EXPECT_TRUE(refused[row].starts_with("Строка " + std::to_string(row) + ": Значение поля \"Проживает\" \""))
          << refused[row];
      EXPECT_TRUE(refused[row].ends_with("\" не целое число от 0 до 999")) << refused[row];
    } else {
      EXPECT_EQ(stored, std::vector<std::string>{cases[i].stored}) << row;
    }
  }
  EXPECT_EQ(One("select DATA_R from " + Kart() + " where KOD = '" + std::to_string(3000 + cases.size() - 1) + "'"),
            "01.01.1900");
}

// Numbers go into the text columns as plain decimals (never "1e+05", which no load reads back), are
// checked against the column's width as written, and exponent text is no number in any workbook, as in
// the bank's and the cash centre's files; readings and coefficients below zero are refused.
TEST_F(FirstLoadJob, NumbersAreStoredAsPlainDecimalsAndExponentTextIsNoNumber) {
  WriteAccounts();
  Load("ls.xlsx");
  const auto meter = [](const std::string& number, InputCell previous, InputCell current) {
    InputRow row = KitchenMeter();
    row[5] = std::move(previous);
    row[6] = std::move(current);
    row[7] = number;
    row[10] = number;  // its link, so that each row is a meter of its own
    return row;
  };
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(),
                            {meter("N-BIG", 100000.0, 200000.0), meter("N-TXT", std::string("1e5"), 1.0),
                             meter("N-NEG", -1.0, 5.0), meter("N-NEG2", 1.0, std::string("-0,5"))});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 1, пропущено 3");
  EXPECT_EQ(Sql("select VM_NOMER, VM_POKN, VM_POKK from COUNTS" + clock),
            (std::vector<std::string>{"N-BIG\t100000\t200000"}));
  std::vector<std::string> board = Board();
  EXPECT_EQ(std::vector<std::string>(board.end() - 4, board.end() - 1),
            (std::vector<std::string>{
                "Строка 3: Значение поля \"Предыдущие\" \"1e5\" не число",
                "Строка 4: Значение поля \"Предыдущие\" \"-1\" меньше нуля: отрицательным оно не бывает",
                "Строка 5: Значение поля \"Текущие\" \"-0,5\" меньше нуля: отрицательным оно не бывает"}));

  const auto service = [](const std::string& account, InputCell coefficient) {
    InputRow row = ColdWater();
    row[0] = account;
    row[8] = std::move(coefficient);
    return row;
  };
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(),
                            {service("1001", 100000.0), service("1002", std::string("100 000 000")),
                             service("1003", std::string("99 999 999,99")), service("1003", -2.0),
                             service("1003", std::string("2E+05"))});
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 2, пропущено 3");
  EXPECT_EQ(Sql("select KOIF from KART_U" + clock + " order by KOIF"),
            (std::vector<std::string>{"100000", "100000000"}));
  board = Board();
  EXPECT_EQ(std::vector<std::string>(board.end() - 4, board.end() - 1),
            (std::vector<std::string>{
                "Строка 4: Значение поля \"Коэффициент\" длиннее 10 символов: \"99999999,99\"",
                "Строка 5: Значение поля \"Коэффициент\" \"-2\" меньше нуля: отрицательным оно не бывает",
                "Строка 6: Значение поля \"Коэффициент\" \"2E+05\" не число"}));

  // The amount 7003 marks the cell then made a TRUE cell, which is no amount either.
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1001"), std::string("1e5"), InputDay{2026, 12, 5}},
                             InputRow{std::string("1001"), 7003.0, InputDay{2026, 12, 5}},
                             InputRow{std::string("1001"), std::string("1 000,50"), InputDay{2026, 12, 5}}});
  office::ZipPackage zip = office::ZipPackage::Read(dir.Path() / "plat.xlsx");
  std::string sheet = zip.Get("xl/worksheets/sheet1.xml");
  const size_t at = sheet.find("<c r=\"B3\"><v>7003</v>");
  ASSERT_NE(at, std::string::npos);
  sheet.replace(at, std::string("<c r=\"B3\"><v>7003</v>").size(), "<c r=\"B3\" t=\"b\"><v>1</v>");
  zip.Set("xl/worksheets/sheet1.xml", sheet);
  zip.Write(dir.Path() / "true plat.xlsx");
  EXPECT_EQ(Load("true plat.xlsx"), "1Загружено 1, пропущено 2");
  EXPECT_EQ(Sql("select SUMMA from PLAT" + clock), (std::vector<std::string>{"1000.5"}));
  board = Board();
  EXPECT_EQ(std::vector<std::string>(board.end() - 3, board.end() - 1),
            (std::vector<std::string>{"Строка 2: Значение поля \"Сумма\" \"1e5\" не число",
                                      "Строка 3: Значение поля \"Сумма\" \"ИСТИНА\" не число"}));
}

// A workbook given again with a changed value says what it did with that row, never that the file was
// loaded before: a payment without a document whose amount changed may correct the payment it stood for
// and is named with both amounts, not posted beside it; a tariff or a norm the month holds keeps its value,
// and a row giving another one is refused naming both.
TEST_F(FirstLoadJob, AChangedRowOfAWorkbookGivenAgainIsNamedWithBothValues) {
  WriteAccounts();
  Load("ls.xlsx");
  const InputDay day{2026, 12, 5};
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1003"), 200.0, day}, InputRow{std::string("1003"), 200.0, day}});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 2, пропущено 0");
  tv::test::WriteInputSheet(dir.Path() / "fixed plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1003"), 200.0, day}, InputRow{std::string("1003"), 250.0, day}});
  EXPECT_EQ(Load("fixed plat.xlsx"), "1Загружено 0, пропущено 2");
  std::vector<std::string> board = Board();
  EXPECT_NE(std::find(board.begin(), board.end(),
                      "Строка 3: оплата 250 от 05.12.2026 лицевого счета 1003 без номера документа может исправлять "
                      "внесенную раньше оплату 200,00: не внесена, исправьте оплату на карточке лицевого счета"),
            board.end());
  EXPECT_EQ(Sql("select SUMMA from PLAT" + clock), (std::vector<std::string>{"200", "200"}));
  // A third payment of that day in a workbook of its own posts as it comes.
  tv::test::WriteInputSheet(dir.Path() / "more plat.xlsx", tv::test::PaymentHeaders(),
                            {InputRow{std::string("1003"), 250.0, day}});
  EXPECT_EQ(Load("more plat.xlsx"), "1Загружено 1, пропущено 0");

  std::vector<InputRow> charges;
  for (const char* account : {"1001", "1002"}) {
    InputRow row = ColdWater();
    row[0] = std::string(account);
    charges.push_back(row);
  }
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), charges);
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 2, пропущено 0");
  // Row 2's tariff and norm changed: the service was loaded before, the month keeps its tariff and norm,
  // and the row is named with both values rather than the file told as loaded before.
  charges[0][3] = 50.0;
  charges[0][4] = 5.0;
  tv::test::WriteInputSheet(dir.Path() / "new nach.xlsx", tv::test::ChargeHeaders(), charges);
  EXPECT_EQ(Load("new nach.xlsx"), "1Загружено 0, пропущено 2");
  board = Board();
  EXPECT_NE(std::find(board.begin(), board.end(),
                      "Строка 2: услуга \"Холодная вода\" лицевого счета 1001 с 01.02.2021 уже загружена; тариф "
                      "\"Холодная вода\" 50 не принят, в базе 45,5; норматив \"Норма ХВС\" 5 не принят, в базе 4,2: "
                      "загрузкой они не меняются, измените их в справочнике"),
            board.end());
  EXPECT_EQ(Sql("select TARIF from TARIF" + clock), (std::vector<std::string>{"45.5"}));
  EXPECT_EQ(Sql("select NORM from UDOB" + clock), (std::vector<std::string>{"4.2"}));
  // A new service at another tariff is loaded at the month's, and told so.
  charges[0][0] = std::string("1003");
  tv::test::WriteInputSheet(dir.Path() / "third nach.xlsx", tv::test::ChargeHeaders(), {charges[0]});
  EXPECT_EQ(Load("third nach.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(Board().back(), "Строка 2: тариф \"Холодная вода\" 50 не принят, в базе 45,5; норматив \"Норма ХВС\" 5 не "
                            "принят, в базе 4,2: загрузкой они не меняются, измените их в справочнике");
}

}  // namespace
}  // namespace tv::panels::test
