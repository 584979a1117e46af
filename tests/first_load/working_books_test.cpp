// The workbooks on books that already work: a correction changes only what a workbook wrote, never a card's,
// a file's or the cash centre's row; an opening a closing carried stays; accounts go into the open month
// rather than a month that would leave the others behind; a meter takes its next readings; every digit of a
// number cell reaches its text column; rows below the empty row that ends a sheet are named.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "first_load_fixture.h"
#include "platform/dbf/dbf_file.h"
#include "worker/exchange/bank_file.h"
#include "worker/exchange/cash_centre_file.h"
#include "worker/exchange/input_workbook.h"

namespace tv::panels::test {
namespace {

class WorkingBooks : public FirstLoadJob {
 protected:
  bool OnBoard(const std::string& line) {
    const std::vector<std::string> board = Board();
    return std::find(board.begin(), board.end(), line) != board.end();
  }
  std::string Plat() { return "PLAT" + clock; }
  static InputRow Payment(const std::string& account, const InputCell& sum, const std::string& document) {
    return InputRow{account, sum, InputDay{2026, 12, 5}, document};
  }
};

// The card's receipt 00000007 and the cash centre's document 3 are payments of their own: the workbook's
// payment of the same account under the same number posts beside them, takes a number none of them holds,
// and its correction changes it alone.
TEST_F(WorkingBooks, AWorkbooksCorrectionChangesOnlyThePaymentTheWorkbookPosted) {
  WriteAccounts();
  Load("ls.xlsx");
  Sql("insert into " + Plat() + " (ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M) values ('1', "
      "'00000007', '0', 500, '05.12.2026', '00000007', 'о', 'касса', 'Петрова')");
  Sql("insert into " + Plat() + " (ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M) values ('1', '2', "
      "'0', 70, '05.12.2026', '3', 'ю', 'РКЦ', 'Петрова')");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {Payment("1001", 100.0, "00000007"), Payment("1001", 40.0, "3")});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 2, пропущено 0");
  const std::string rows = "select ID_PLAT, SUMMA, NOM_DOC, PR_SUB from " + Plat() + " order by PR_SUB, ID_PLAT";
  EXPECT_EQ(Sql(rows), (std::vector<std::string>{"00000007\t500\t00000007\tо", "3\t100\t00000007\tо", "4\t40\t3\tо",
                                                 "2\t70\t3\tю"}));
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
                            {Payment("1001", 150.0, "00000007"), Payment("1001", 40.0, "3")});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 0, исправлено 1, пропущено 1");
  EXPECT_EQ(Sql(rows), (std::vector<std::string>{"00000007\t500\t00000007\tо", "3\t150\t00000007\tо", "4\t40\t3\tо",
                                                 "2\t70\t3\tю"}));
  EXPECT_TRUE(OnBoard("Строка 2: исправлена оплата по документу 00000007 лицевого счета 1001: сумма: было \"100\", "
                      "стало \"150\""));
  // Corrected again from its new amount: the workbook still knows its payment.
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(), {Payment("1001", 120.0, "00000007")});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 0, исправлено 1, пропущено 0");
  EXPECT_EQ(One("select SUMMA from " + Plat() + " where ID_PLAT = '3'"), "120");
  EXPECT_EQ(One("select sum(SUMMA) from " + Plat()), "730");
}

// A meter or a service the card added is not the workbook's to correct; a meter the workbook added takes
// the correction of its number, seal or due date while the readings the cash centre posted since stay.
TEST_F(WorkingBooks, MeterAndServiceCorrectionsLeaveTheCardsAndTheCashCentresRows) {
  WriteAccounts();
  Load("ls.xlsx");
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {KitchenMeter()});
  ASSERT_EQ(Load("pribor.xlsx"), "1Загружено 1, пропущено 0");
  // The cash centre's reading, as its file posts one.
  Sql("update COUNTS" + clock + " set VM_POKK = '40', DATA_POKK = '10.12.2026' where ID = '1'");
  // The card registers a meter of 1002 of the same kind and place on the same day.
  Sql("insert into COUNTS" + clock + " (ID, IND_COU, NOM_COU, PR_COUNT, VM_DN, VM_DK, VM_POKN, VM_POKK, VM_MAX, "
      "PR_UST, MESTO, VM_NOMER, VM_PLOMBA, VM_AM_PLOM, PR_NACH, DATA_POKK) values ('2', '05.12.2026 10:00:00', '1', "
      "'1', '01.06.2020', '01.06.2026', '1', '1', '99999', '1', '1', 'K-1', '', '', '', '05.12.2026')");
  InputRow sealed = KitchenMeter();
  sealed[8] = std::string("П-2");
  InputRow other = KitchenMeter();
  other[0] = std::string("1002");
  other[7] = std::string("N-90");
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {sealed, other});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 0, исправлено 1, пропущено 1");
  EXPECT_EQ(Sql("select ID, VM_NOMER, VM_PLOMBA, VM_POKN, VM_POKK, DATA_POKK from COUNTS" + clock + " order by ID"),
            (std::vector<std::string>{"1\tN-77\tП-2\t10\t40\t10.12.2026", "2\tK-1\t\t1\t1\t05.12.2026"}));
  EXPECT_TRUE(OnBoard("Строка 2: исправлен прибор учета лицевого счета 1001 N-77: пломба: было \"\", стало \"П-2\"; "
                      "показания загрузкой не исправляются, введите их в карточке лицевого счета: текущие показания: "
                      "было \"40\", стало \"12,5\"; дата показаний: было \"10.12.2026\", стало \"\""));
  const std::vector<std::string> board = Board();
  EXPECT_NE(std::find_if(board.begin(), board.end(),
                         [](const std::string& l) {
                           return l.starts_with("Строка 3: прибор учета лицевого счета 1002 K-1 уже есть в базе, "
                                                "исправление не принято (прибор учета введен не загрузкой шаблона)");
                         }),
            board.end());

  // The services: 1001's from the workbook, 1003's added on the card over the same dates.
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {ColdWater()});
  ASSERT_EQ(Load("nach.xlsx"), "1Загружено 1, пропущено 0");
  Sql("insert into KART_U" + clock + " (ID, KOD_UD, PR_NACH, DATA_N, DATA_K, KOIF, PRIB, I) values ('3', '1', '1', "
      "'01.02.2021', '', '1', '', 'card-1')");
  InputRow halved = ColdWater();
  halved[8] = 0.5;
  InputRow card = halved;
  card[0] = std::string("1003");
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {halved, card});
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 0, исправлено 1, пропущено 1");
  EXPECT_EQ(Sql("select ID, KOIF from KART_U" + clock + " order by ID"), (std::vector<std::string>{"1\t0.5", "3\t1"}));
  EXPECT_TRUE(OnBoard("Строка 3: услуга \"Холодная вода\" лицевого счета 1003 с 01.02.2021 уже есть в базе, "
                      "исправление не принято (услуга введена не загрузкой шаблона), исправьте её в карточке "
                      "лицевого счета: коэффициент: было \"1\", стало \"0,5\""));
}

// Once a closing has carried the balances, a balances workbook neither replaces nor adds to an opening it
// carried: those rows are refused naming their account, while a new account of the open month (its accounts
// from the accounts workbook, loaded into that month) takes its opening, beside the month's payments.
TEST_F(WorkingBooks, ABalancesWorkbookNeverChangesAnOpeningAClosingCarried) {
  WriteAccounts();
  Load("ls.xlsx");
  const std::string closed = "k" + clock;
  InputRow service = ColdWater();
  service[8] = 1.0;  // the closing reads every service's coefficient
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {service});
  ASSERT_EQ(Load("nach.xlsx"), "1Загружено 1, пропущено 0");
  // A balances workbook in a month that has payments: the payments stay as they were.
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(), {Payment("1001", 50.0, "D1")});
  ASSERT_EQ(Load("plat.xlsx"), "1Загружено 1, пропущено 0");
  const auto balance = [](const std::string& account, double sum) {
    return InputRow{account, 1.0, sum, std::string("Холодная вода"), std::string("Норма ХВС")};
  };
  tv::test::WriteInputSheet(dir.Path() / "saldo.xlsx", tv::test::BalanceHeaders(), {balance("1001", 543.7)});
  ASSERT_EQ(Load("saldo.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(Sql("select ID, SUMMA, NOM_DOC from " + Plat()), (std::vector<std::string>{"1\t50\tD1"}));

  program.jobs.HandOver("34");
  driver.WaitIdle();
  const std::string opened = One("select per from period where id = (select max(id) from period)");
  ASSERT_NE(opened, closed);
  const data::PeriodCode month = data::PeriodCode::Require(opened);
  const std::string openings = "select cast(round(sum(SUMMA) * 100, 0) as bigint) from " + month.Table("SALDO");
  const long long carried = std::stoll(One(openings));
  const std::string first_opening = "select SUMMA from " + month.Table("SALDO") + " where ID = '1'";
  const std::vector<std::string> carried_first = Sql(first_opening);

  // A new account in the open month, from an accounts workbook: no month is made for it.
  tv::test::WriteInputSheet(dir.Path() / "new ls.xlsx", tv::test::AccountHeaders(),
                            {AccountRow("1004", "Новиков Олег", "Сосновка", "Лесная", "20", "", "1")});
  EXPECT_EQ(Load("new ls.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(One("select per from period where id = (select max(id) from period)"), opened);
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(), {Payment("1004", 20.0, "D2")});
  ASSERT_EQ(Load("plat.xlsx"), "1Загружено 1, пропущено 0");
  tv::test::WriteInputSheet(dir.Path() / "saldo.xlsx", tv::test::BalanceHeaders(),
                            {balance("1001", 100.0), balance("1002", 30.0), balance("1004", 12.5)});
  EXPECT_EQ(Load("saldo.xlsx"), "1Загружено 1, пропущено 2");
  EXPECT_TRUE(OnBoard("Строка 2: сальдо лицевого счета 1001 перенесено закрытием месяца " + closed +
                      ": загрузкой оно не заменяется и не дополняется"));
  EXPECT_TRUE(OnBoard("Строка 3: сальдо лицевого счета 1002 перенесено закрытием месяца " + closed +
                      ": загрузкой оно не заменяется и не дополняется"));
  EXPECT_EQ(std::stoll(One(openings)), carried + 1250);
  EXPECT_EQ(Sql(first_opening), carried_first);
  EXPECT_EQ(Sql("select s.SUMMA from " + month.Table("SALDO") + " s join " + month.Table("KART") +
                " k on k.ID = s.ID where k.KOD = '1004'"),
            (std::vector<std::string>{"12.5"}));
  EXPECT_EQ(Sql("select SUMMA, NOM_DOC from " + month.Table("PLAT")), (std::vector<std::string>{"20\tD2"}));
}

// With the open month holding accounts and the computer's clock in a later month, the accounts workbook
// loads into the open month; the next month is the closing's to open, with every account.
TEST_F(WorkingBooks, AnAccountsWorkbookOnWorkingBooksGoesIntoTheOpenMonth) {
  Sql("insert into KART0325 (ID, KOD, NAME) values ('7', '0777', 'Старый абонент')");
  WriteAccounts();
  EXPECT_EQ(Load("ls.xlsx"), "1Загружено 3, пропущено 0. Лицевые счета загружены в открытый месяц k0325: следующий "
                             "месяц открывается закрытием этого");
  EXPECT_EQ(One("select count(*) from period"), "3");
  EXPECT_EQ(One("select per from period where id = (select max(id) from period)"), "k0325");
  EXPECT_EQ(Sql("select KOD from KART0325 order by KOD"),
            (std::vector<std::string>{"0777", "1001", "1002", "1003"}));
  EXPECT_EQ(One("select count(*) from rdb$relations where rdb$relation_name = 'KART" + clock + "'"), "0");
}

// A meter from the workbook takes the next readings the card and the cash centre would take: its largest
// value holds its readings with room for the next; one too near the bound of quantities is refused.
TEST_F(WorkingBooks, AMetersLargestValueHoldsItsReadingsAndTheNext) {
  WriteAccounts();
  Load("ls.xlsx");
  const auto meter = [](const std::string& account, double previous, double current, const std::string& link) {
    InputRow row = KitchenMeter();
    row[0] = account;
    row[5] = previous;
    row[6] = current;
    row[10] = link;
    return row;
  };
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(),
                            {meter("1001", 123400.5, 123456.789, ""), meter("1002", 12345660, 12345678.5, ""),
                             meter("1003", 149990, 150000, ""), meter("1001", 99999900, 99999950, "L2")});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 3, пропущено 1");
  EXPECT_EQ(Sql("select ID, VM_POKK, VM_MAX from COUNTS" + clock + " order by ID"),
            (std::vector<std::string>{"1\t123456.789\t999999", "2\t12345678.5\t99999999", "3\t150000\t999999"}));
  EXPECT_TRUE(OnBoard("Строка 5: Значение поля \"Текущие\" \"99999950\" не оставляет места следующим показаниям: "
                      "наибольшее значение прибора 99999999"));

  // The cash centre's next readings, 30 above each: all taken.
  const std::filesystem::path pok = dir.Path() / "pok.dbf";
  dbf::CreateTable(pok, {{"ls", 'C', 20, 0}, {"pok", 'N', 14, 3}, {"date", 'D', 8, 0}}, dbf::CodePage::Cp866);
  {
    dbf::TableAppender records(pok);
    for (const auto& [account, reading] :
         {std::pair{"1001", 123486.789}, std::pair{"1002", 12345708.5}, std::pair{"1003", 150030.0}}) {
      records.Append();
      records.Set("ls", account);
      records.Set("pok", reading);
      records.SetDate("date", "15.12.2026");
    }
  }
  const dbf::TableReader table(pok);
  const worker::CentreFileCheck check =
      worker::CheckCentreReadings(table, worker::AccountsByNumber(program.tables.KartMemTable),
                                  worker::MetersOfAccounts(program.tables.countsMemTable));
  EXPECT_TRUE(check.errors.empty()) << check.errors.front();
  EXPECT_TRUE(check.skipped.empty()) << check.skipped.front();
  EXPECT_EQ(check.readings.size(), 3u);
}

// Every digit of a number cell reaches its text column (an INN, a phone, a contract, a meter's numbers, a
// payment's document), never the "7,71235E+11" a General cell shows; a value wider than its column is
// refused naming the row and the column.
TEST_F(WorkingBooks, NumberCellsReachTheirTextColumnsWithEveryDigit) {
  InputRow legal = AccountRow("1003", "ООО Ромашка", "Берёзовка", "Садовая", "7", "0", "1");
  legal[8] = 89161234567.0;
  legal[11] = std::string("ООО \"Ромашка\"");
  legal[13] = 771234567890.0;
  legal[14] = 770101001.0;
  legal[18] = 123456789012.0;
  tv::test::WriteInputSheet(dir.Path() / "ls.xlsx", tv::test::AccountHeaders(), {legal});
  Load("ls.xlsx");
  EXPECT_EQ(Sql("select N_TEL, INN, KPP, DOG from " + Kart()),
            (std::vector<std::string>{"89161234567\t771234567890\t770101001\t123456789012"}));

  InputRow meter = KitchenMeter();
  meter[0] = std::string("1003");
  meter[7] = 123456789012.0;
  meter[8] = 987654321098.0;
  meter[9] = 737625066765.0;
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {meter});
  EXPECT_EQ(Load("pribor.xlsx"), "1Загружено 1, пропущено 0");
  EXPECT_EQ(Sql("select VM_NOMER, VM_PLOMBA, VM_AM_PLOM from COUNTS" + clock),
            (std::vector<std::string>{"123456789012\t987654321098\t737625066765"}));

  tv::test::WriteInputSheet(
      dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(),
      {InputRow{std::string("1003"), 10.0, InputDay{2026, 12, 5}, 771234567890.0},
       InputRow{std::string("1003"), 20.0, InputDay{2026, 12, 5}, 1234567890.0},
       InputRow{std::string("1003"), 30.0, InputDay{2026, 12, 5}, InputShown{17.0, "0.0"}}});
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 2, пропущено 1");
  EXPECT_EQ(Sql("select NOM_DOC from " + Plat() + " order by SUMMA"), (std::vector<std::string>{"1234567890", "17"}));
  EXPECT_TRUE(OnBoard("Строка 2: Значение поля \"Документ\" длиннее 10 символов: \"771234567890\""));
}

// A sheet ends at its first empty row, as ever; the rows below it that hold anything are named in the word,
// on the board and in the copy's column of reasons, and none of them is loaded.
TEST_F(WorkingBooks, RowsBelowTheEmptyRowThatEndsTheSheetAreNamed) {
  WriteAccounts();
  Load("ls.xlsx");
  std::vector<InputRow> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(Payment(i % 2 ? "1001" : "1002", 10.0 + i, "D" + std::to_string(i)));
  rows.push_back(InputRow{});                          // row 8
  rows.push_back(Payment("1002", 77.0, "D77"));        // row 9
  rows.push_back(InputRow{std::string("1001")});       // row 10
  rows.push_back(InputRow{});                          // row 11
  rows.push_back(InputRow{std::monostate{}, 5.0});     // row 12
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(), rows);
  const std::string unread = "строки 9-10, 12 после пустой строки 8 не загружены";
  EXPECT_EQ(Load("plat.xlsx"), "1Загружено 6, пропущено 0; " + unread);
  EXPECT_EQ(One("select count(*) from " + Plat() + " where SUMMA = 77"), "0");
  EXPECT_TRUE(OnBoard("Файл plat.xlsx: " + unread));
  EXPECT_TRUE(OnBoard("Причины записаны в столбец 20 копии plat (ошибки).xlsx рядом с файлом"));
  const worker::InputWorkbook copy(dir.Path() / "plat (ошибки).xlsx");
  for (int row : {9, 10, 12}) EXPECT_EQ(copy.Text(row, 20), unread) << row;
  for (int row : {7, 8, 11}) EXPECT_EQ(copy.Text(row, 20), "") << row;

  // The accounts end at a row without number, holder, settlement, street, house and residents; one that
  // holds something else is named with why the sheet ends there.
  InputRow phone_only = AccountRow("", "", "", "", "", "", "");
  phone_only[8] = std::string("89001112233");
  tv::test::WriteInputSheet(dir.Path() / "more ls.xlsx", tv::test::AccountHeaders(),
                            {AccountRow("1005", "Орлова Вера", "Сосновка", "Лесная", "30", "", "1"), phone_only,
                             AccountRow("1006", "Гусев Павел", "Сосновка", "Лесная", "31", "", "1")});
  EXPECT_EQ(Load("more ls.xlsx"),
            "1Загружено 1, пропущено 0; строки 3-4 не загружены: загрузка кончается на строке 3, в ней пусты столбцы "
            "\"Лицевой счет\", \"ФИО\", \"Населенный пункт\", \"Улица\", \"Дом\", \"Проживает\"");
  EXPECT_EQ(One("select count(*) from " + Kart() + " where KOD = '1006'"), "0");
}

// A book whose data are on its second sheet is refused naming the sheet that was read.
TEST_F(WorkingBooks, ABookWhoseDataAreNotOnItsFirstSheetIsRefusedNamingTheSheetRead) {
  WriteAccounts();
  Load("ls.xlsx");
  tv::test::WriteInputSheet(dir.Path() / "plat.xlsx", tv::test::PaymentHeaders(), {Payment("1001", 10.0, "D1")},
                            "Инструкция");
  EXPECT_EQ(Load("plat.xlsx"), "1Файл plat.xlsx не загружен: на листе \"Инструкция\" (читается первый лист книги из "
                               "2) в строке 1 нет заголовков столбцов \"Лицевой счет\", \"Сумма\", \"Дата\", "
                               "\"Документ\", \"Комментарий\"");
  EXPECT_EQ(One("select count(*) from " + Plat()), "0");
}

}  // namespace
}  // namespace tv::panels::test
