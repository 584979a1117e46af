// Both jobs handed over to the worker on a small open month (March 2025), the file dialogs answered by the
// driver: the registers' bytes against what the month's rows say, and the bank's file posted whole or not
// at all, checked in the database.

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cards/payment_posting.h"
#include "data/loaded_files.h"
#include "worker/month/month_data.h"
#include "worker/month/posting_month.h"
#include "panel_fixture.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::panels::test {
namespace {

class BankJobs : public PanelFixture {
 protected:
  BankJobs() {
    // 1001: water and sewerage, identity row, two meters (the first one numbered), a balance of 1234.5.
    // 1002: sewerage only, no identity row, its first meter without a number (a later one has it).
    // 1003: a water charge without a water balance row.
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, SALDO) values ('1', '1001', 'Иванов Иван', 'Лесная 1-1', 1234.5)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, SALDO) values ('2', '1002', 'Петров; Пётр', 'Лесная 2', -10)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, SALDO) values ('3', '1003', 'Сидоров', 'Мира 3', 0)");
    Sql("insert into fias (ID, els, fias) values ('1001', '12АБ345678', 'f-1')");
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('1', '1', 5, 150.5)");
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('1', '2', 5, 99)");
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('2', '2', 1, 20)");
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('3', '1', 1, 30)");
    Sql("insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('1', '1', 1000)");
    Sql("insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('1', '2', 1234.5)");
    Sql("insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('2', '2', -30)");
    Sql("insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('3', '2', 0)");
    Sql("insert into COUNTS0325 (ID, VM_NOMER, VM_DK, VM_POKK, DATA_POKK) values ('1', 'N-1', '01.01.2030', '130', "
        "'25.03.2025')");
    Sql("insert into COUNTS0325 (ID, VM_NOMER) values ('1', 'N-2')");
    Sql("insert into COUNTS0325 (ID, VM_NOMER) values ('2', '')");
    Sql("insert into COUNTS0325 (ID, VM_NOMER) values ('2', 'N-3')");
    program.g.polzovatel = "Смирнова Е.В.";
  }

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  std::string One(const std::string& statement) { return Sql(statement).at(0); }

  // Hands the job over with the dialogs' answers queued; returns the word it left in mes.
  std::string Job(const std::string& code, const std::vector<std::string>& answers) {
    for (const std::string& a : answers) driver.Answer(a);
    program.jobs.HandOver(code);
    driver.WaitIdle();
    const auto said = driver.Messages();
    return said.empty() ? std::string() : said.back();
  }

  std::string Bytes(const std::string& name) {
    std::ifstream in(dir.Path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(dir.Path() / name, std::ios::binary);
    for (const std::string& line : lines) out << text::ToCp1251(line) << "\r\n";
  }
  static std::string BankLine(const std::string& date, const std::string& kod, const std::string& amount) {
    return date + ";;;;;" + kod + std::string(28, ';') + amount + ";";
  }
  // The balance the account's rows give: opening balances plus charges minus payments, less the stored one.
  std::string BalanceGap(const std::string& id) {
    return One("select cast(k.saldo - ((select coalesce(sum(summa), 0) from SALDO0325 where id = k.id) + "
               "(select coalesce(sum(summa), 0) from nach0325 where id = k.id) - "
               "(select coalesce(sum(summa), 0) from plat0325 where id = k.id)) as numeric(18, 2)) from KART0325 k "
               "where k.id = '" + id + "'");
  }
};

TEST_F(BankJobs, FourRegistersOfTheOpenMonthEachThroughItsDialog) {
  const std::string said = Job("45", {"pay.txt", "meters.txt", "", "stoki"});
  EXPECT_EQ(said, "1Реестры за 0325: записано 3 из 4");
  const std::string today = os::FormatDateTime("mmyy", os::Today());
  EXPECT_EQ(Bytes("pay.txt"), text::ToCp1251("1001;12АБ345678;f-1;Иванов Иван;Лесная 1-1;0325;"
                                             "Водоснабжение и водоотведение;02;1234,50\r\n"
                                             "1002;;;Петров  Пётр;Лесная 2;0325;Водоснабжение и водоотведение;02;-10,00\r\n"
                                             "1003;;;Сидоров;Мира 3;0325;Водоснабжение;01;0,00\r\n"));
  EXPECT_EQ(Bytes("meters.txt"), text::ToCp1251("#Date_Begin:01.03.2025\r\n#Date_End:31.03.2025\r\n"
                                                "1001;Иванов Иван;12АБ345678;f-1;Лесная 1-1;9;N-1;;01.01.2030;130;"
                                                "25.03.2025;;\r\n"));
  // The cancelled water register wrote nothing; a name typed without extension gets ".txt".
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Pochta_voda.txt"));
  EXPECT_EQ(Bytes("stoki.txt"), text::ToCp1251("1001;Иванов Иван;Лесная 1-1;" + today + ";99,00;1234,50\r\n" +
                                               "1002;Петров  Пётр;Лесная 2;" + today + ";20,00;-30,00\r\n"));
  EXPECT_EQ(Get("dialogFolder"), dir.Path().string());
}

// The first dialog opens in the program folder, never in the account's home; each later one in the folder
// of the file chosen last.
TEST_F(BankJobs, TheDialogsStartInTheProgramFolderThenWhereTheLastFileWas) {
  std::filesystem::create_directories(dir.Path() / "банк");
  EXPECT_EQ(Job("45", {"банк/pay.txt", "meters.txt", "", ""}), "1Реестры за 0325: записано 2 из 4");
  const std::string folder = dir.Path().string(), bank = (dir.Path() / "банк").string();
  EXPECT_EQ(driver.DialogStartFolders(), (std::vector<std::string>{folder, bank, folder, folder}));
}

TEST_F(BankJobs, ARegisterThatCannotBeWrittenIsNotCountedAndIsNamedWithWhy) {
  // The meters' register is asked for in a folder that does not exist; the sewerage one is cancelled.
  const std::string said = Job("45", {"pay.txt", "no such folder/meters.txt", "voda", ""});
  const std::filesystem::path missing = dir.Path() / "no such folder";
  EXPECT_EQ(said, "1Реестры за 0325: записано 2 из 4, не удалось записать 1: " + (missing / "meters.txt").string() +
                      " — папки " + missing.string() + " нет");
  EXPECT_FALSE(Bytes("pay.txt").empty());
  EXPECT_FALSE(Bytes("voda.txt").empty());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no such folder"));
  // Written registers hold personal data: the owner and the operators' group only.
  EXPECT_EQ(std::filesystem::status(dir.Path() / "pay.txt").permissions() & std::filesystem::perms::mask,
            std::filesystem::perms(0640));
}

// A register is saved under any name the file system takes, the longest too (118 letters and ".txt" are
// 240 bytes); a longer name and a folder's are refused in words before anything is written, a folder
// without the question of replacing it.
TEST_F(BankJobs, ANameTheFileSystemTakesIsSavedOneItCannotIsRefusedInWords) {
  auto letters = [](int count) {
    std::string name;
    for (int i = 0; i < count; ++i) name += "я";
    return name;
  };
  const std::filesystem::path folder = dir.Path() / "реестры.txt", bank = dir.Path() / "банк";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(bank);
  const std::string again = ", выберите другое имя или папку";
  EXPECT_EQ(Job("45", {letters(118) + ".txt", letters(300), "реестры.txt", "банк"}),
            "1Реестры за 0325: записано 1 из 4, не удалось записать 3: имя файла длиннее 255 байт" + again + "; " +
                folder.string() + " — это папка" + again + "; " + bank.string() + " — это папка" + again);
  EXPECT_EQ(Bytes(letters(118) + ".txt").substr(0, 5), "1001;");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_TRUE(std::filesystem::is_empty(bank));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "банк.txt")) << "a folder's name is not a file's with the extension put to it";
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(BankJobs, TheBankFilePostedWholeOnceWithItsAccountsRecomputed) {
  Sql("insert into plat0325 (ID, ID_PLAT, SUMMA) values ('3', '7', 5)");
  WriteFile("bank.txt", {BankLine("05-03-2025", "1001", "100,5"), BankLine("06-03-2025", "9999", "1,00"),
                         BankLine("07-03-2025", "1002", "20"), BankLine("08-03-2025", "1001", "1234,5"), "=итого",
                         BankLine("09-03-2025", "1003", "3")});
  EXPECT_EQ(Job("44", {"bank.txt"}), "1Внесено оплат: 3 на сумму 1355,00, пропущено строк: 1");
  // Numbered from the month's one earlier payment and the line's place; the unknown line counts too.
  EXPECT_EQ(Sql("select ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M from plat0325 where id <> '3' "
                "order by ID_PLAT"),
            (std::vector<std::string>{"1\t2\t0\t100.5\t05.03.2025\t2\tв\tЗагрузка Сбербанк\tСмирнова Е.В.",
                                      "2\t4\t0\t20\t07.03.2025\t4\tв\tЗагрузка Сбербанк\tСмирнова Е.В.",
                                      "1\t5\t0\t1234.5\t08.03.2025\t5\tв\tЗагрузка Сбербанк\tСмирнова Е.В."}));
  EXPECT_EQ(Sql("select summa_op, data_op from KART0325 where id in ('1', '2') order by id"),
            (std::vector<std::string>{"1234.5\t08.03.2025", "20\t07.03.2025"}));
  EXPECT_EQ(Sql("select id, dei, oper from NEW_TABLE order by dei"),
            (std::vector<std::string>{"1\tОплата Сбербанк 100.5\tСмирнова Е.В.",
                                      "1\tОплата Сбербанк 1234.5\tСмирнова Е.В.",
                                      "2\tОплата Сбербанк 20\tСмирнова Е.В."}));
  EXPECT_EQ(BalanceGap("1"), "0");
  EXPECT_EQ(BalanceGap("2"), "0");
  EXPECT_EQ(program.tables.plattMemTable.RecordCount(), 4);
  EXPECT_EQ(Show("Memo1", "Lines[" + std::to_string(std::stoi(Show("Memo1", "LineCount")) - 1) + "]"),
            "Строка 2: лицевой счет 9999 не найден");

  // The same bytes again, under another name: refused, nothing added.
  std::filesystem::copy_file(dir.Path() / "bank.txt", dir.Path() / "again.txt");
  EXPECT_TRUE(Job("44", {"again.txt"}).starts_with("1Файл уже загружен "));
  EXPECT_EQ(One("select count(*) from plat0325"), "4");
}

// A new account paid by the bank before it has any service, and an account whose charge has no balance row
// of its kind: both the payment and the charge open the next month on the account.
TEST_F(BankJobs, APaymentForAnAccountWithoutServicesOpensTheNextMonth) {
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('4', '1004', 'Новиков', 0)");
  WriteFile("bank.txt", {BankLine("07-03-2025", "1004", "250,50"), BankLine("07-03-2025", "1003", "10,00")});
  EXPECT_EQ(Job("44", {"bank.txt"}), "1Внесено оплат: 2 на сумму 260,50, пропущено строк: 0");
  Job("34", {});  // tells the rows priced at no tariff: this month has none
  EXPECT_EQ(One("select per from period where id = (select max(id) from period)"), "k0425");
  EXPECT_EQ(Sql("select ID, PR_NACH, SUMMA from SALDO0425 where ID in ('3', '4') order by ID, PR_NACH"),
            (std::vector<std::string>{"3\t1\t20", "3\t2\t0", "4\t1\t-250.5"}));
}

TEST_F(BankJobs, ABadLinePostsNothingAndIsNamed) {
  std::vector<std::string> lines(1000, BankLine("05-03-2025", "1001", "1,00"));
  lines[499] = BankLine("05-03-2025", "1002", "");
  WriteFile("bad.txt", lines);
  EXPECT_EQ(Job("44", {"bad.txt"}), "1Файл не загружен, оплаты не внесены: Строка 500: сумма не указана");
  EXPECT_EQ(One("select count(*) from plat0325"), "0");
  EXPECT_EQ(One("select count(*) from NEW_TABLE"), "0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
  // A cancelled dialog ends the job without a word.
  EXPECT_EQ(Job("44", {""}), "");
}

// The guard knows a file by the payments it posts: the same payments saved with other line ends, in
// UTF-16 or with a rounder amount are refused with the first load's date and operator; other payments load.
TEST_F(BankJobs, TheSamePaymentsRewrittenAreRefusedOtherPaymentsLoad) {
  const std::vector<std::string> lines{BankLine("05-03-2025", "1001", "1000,25"), BankLine("06-03-2025", "1002", "500"),
                                       BankLine("06-03-2025", "1003", "25,50"), BankLine("07-03-2025", "1001", "500")};
  WriteFile("crlf.txt", lines);
  EXPECT_EQ(Job("44", {"crlf.txt"}), "1Внесено оплат: 4 на сумму 2025,75, пропущено строк: 0");
  std::string lf = Bytes("crlf.txt");
  for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.replace(at, 2, "\n");
  std::string utf16 = "\xFF\xFE";
  for (char32_t c : text::Decode(text::FromCp1251(Bytes("crlf.txt")))) utf16 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  std::string rounder = Bytes("crlf.txt");
  rounder.replace(rounder.find(";500;"), 5, ";500,00;");
  for (const auto& [name, bytes] : {std::pair{"lf.txt", lf}, {"utf16.txt", utf16}, {"rounder.txt", rounder}}) {
    std::ofstream(dir.Path() / name, std::ios::binary) << bytes;
    const std::string said = Job("44", {name});
    EXPECT_TRUE(said.starts_with("1Файл уже загружен ")) << name << ": " << said;
    EXPECT_TRUE(said.find("(Смирнова Е.В.), оплат: 4. Оплаты не внесены.") != std::string::npos) << said;
  }
  EXPECT_EQ(One("select count(*) from plat0325"), "4");
  EXPECT_EQ(One("select count(*) from loaded_files"), "1");

  std::vector<std::string> other = lines;
  other[3] = BankLine("08-03-2025", "1001", "500");  // another day: another payment; the other three were posted
  WriteFile("other.txt", other);
  EXPECT_EQ(Job("44", {"other.txt"}), "1Внесено оплат: 1 на сумму 500,00, пропущено строк: 0, внесены раньше: 3");
  EXPECT_EQ(One("select count(*) from plat0325"), "5");
  EXPECT_EQ(BalanceGap("1"), "0");
}

// Each payment is known wherever it comes: the bank's day sent again with one more line posts that line
// alone and names the others on the board with the file, date and operator that posted them; a payment
// the earlier files held once and a new file holds twice posts its second time.
TEST_F(BankJobs, TheDaySentAgainWithOneMoreLinePostsThatLineAlone) {
  const std::vector<std::string> day{BankLine("05-03-2025", "1001", "100"), BankLine("05-03-2025", "1002", "20,5"),
                                     BankLine("05-03-2025", "1003", "3")};
  WriteFile("day.txt", day);
  EXPECT_EQ(Job("44", {"day.txt"}), "1Внесено оплат: 3 на сумму 123,50, пропущено строк: 0");
  std::vector<std::string> again = day;
  again.insert(again.begin(), BankLine("05-03-2025", "1002", "7"));
  WriteFile("day_again.txt", again);
  EXPECT_EQ(Job("44", {"day_again.txt"}), "1Внесено оплат: 1 на сумму 7,00, пропущено строк: 0, внесены раньше: 3");
  const int lines = std::stoi(Show("Memo1", "LineCount"));
  ASSERT_GE(lines, 4);
  EXPECT_EQ(Show("Memo1", "Lines[" + std::to_string(lines - 4) + "]"),
            "Не внесены снова, внесены раньше (файл day_again.txt):");
  const std::string named = Show("Memo1", "Lines[" + std::to_string(lines - 3) + "]");
  EXPECT_TRUE(named.starts_with("Строка 2: оплата 100 от 05.03.2025 внесена раньше из файла day.txt ")) << named;
  EXPECT_TRUE(named.ends_with(" (Смирнова Е.В.)")) << named;
  // The amount as the bank wrote it.
  const std::string comma = Show("Memo1", "Lines[" + std::to_string(lines - 2) + "]");
  EXPECT_TRUE(comma.starts_with("Строка 3: оплата 20,5 от 05.03.2025 внесена раньше из файла day.txt ")) << comma;
  EXPECT_EQ(Sql("select id, summa from plat0325 order by id, summa"),
            (std::vector<std::string>{"1\t100", "2\t7", "2\t20.5", "3\t3"}));

  // 1003's payment twice: the first was posted, the second is another payment.
  WriteFile("twice.txt", {BankLine("05-03-2025", "1003", "3,00"), BankLine("05-03-2025", "1003", "3")});
  EXPECT_EQ(Job("44", {"twice.txt"}), "1Внесено оплат: 1 на сумму 3,00, пропущено строк: 0, внесены раньше: 1");
  // Every payment of the file posted before: refused with the words of a file loaded before.
  WriteFile("shuffled.txt", {again[3], again[1], again[0], again[2]});
  const std::string said = Job("44", {"shuffled.txt"});
  EXPECT_TRUE(said.starts_with("1Файл уже загружен ")) << said;
  EXPECT_TRUE(said.ends_with("(Смирнова Е.В.), оплат: 3. Оплаты не внесены.")) << said;
  EXPECT_EQ(One("select count(*) from plat0325"), "5");
  for (const char* id : {"1", "2", "3"}) EXPECT_EQ(BalanceGap(id), "0") << id;
}

// The bank's day sent again with one amount changed: the changed line may correct the payment it stood for,
// so it is named with both amounts and not posted beside it; a new line beside it posts. Each payment takes
// a number of its own, however many lines a load leaves out.
TEST_F(BankJobs, AChangedLineOfADaySentAgainIsNamedWithBothAmountsAndNotPostedBeside) {
  const std::vector<std::string> day{BankLine("05-03-2025", "1001", "100"), BankLine("05-03-2025", "1002", "150,50"),
                                     BankLine("05-03-2025", "1003", "3")};
  WriteFile("day.txt", day);
  EXPECT_EQ(Job("44", {"day.txt"}), "1Внесено оплат: 3 на сумму 253,50, пропущено строк: 0");
  std::vector<std::string> changed = day;
  changed[1] = BankLine("05-03-2025", "1002", "160,50");
  WriteFile("changed.txt", changed);
  const std::string correction =
      "Строка 2: оплата 160,50 от 05.03.2025 может исправлять внесенную раньше оплату 150,50: не внесена, исправьте "
      "оплату на карточке лицевого счета";
  EXPECT_EQ(Job("44", {"changed.txt"}), "1Файл не загружен, оплаты не внесены: " + correction);
  EXPECT_EQ(Sql("select summa from plat0325 where id = '2'"), (std::vector<std::string>{"150.5"}));

  changed.push_back(BankLine("06-03-2025", "1003", "7"));
  WriteFile("changed_more.txt", changed);
  EXPECT_EQ(Job("44", {"changed_more.txt"}),
            "1Внесено оплат: 1 на сумму 7,00, пропущено строк: 0, внесены раньше: 2, не внесены исправления "
            "внесенных: 1");
  const int lines = std::stoi(Show("Memo1", "LineCount"));
  std::vector<std::string> board;
  for (int i = 0; i < lines; ++i) board.push_back(Show("Memo1", "Lines[" + std::to_string(i) + "]"));
  EXPECT_NE(std::find(board.begin(), board.end(), correction), board.end());
  EXPECT_EQ(Sql("select id, summa from plat0325 order by id, summa"),
            (std::vector<std::string>{"1\t100", "2\t150.5", "3\t3", "3\t7"}));

  WriteFile("next.txt", {BankLine("09-03-2025", "1001", "1"), BankLine("09-03-2025", "1002", "2"),
                         BankLine("09-03-2025", "1003", "3")});
  EXPECT_EQ(Job("44", {"next.txt"}), "1Внесено оплат: 3 на сумму 6,00, пропущено строк: 0");
  EXPECT_EQ(One("select count(distinct ID_PLAT) from plat0325"), "7");
  EXPECT_EQ(One("select count(*) from plat0325"), "7");
  for (const char* id : {"1", "2", "3"}) EXPECT_EQ(BalanceGap(id), "0") << id;
}

// A file that posted part of its lines posts the rest once their account exists, each line once.
TEST_F(BankJobs, APartlyPostedFilePostsItsSkippedLinesOnceTheirAccountExists) {
  WriteFile("part.txt", {BankLine("05-03-2025", "1001", "10"), BankLine("05-03-2025", "2001", "15")});
  EXPECT_EQ(Job("44", {"part.txt"}), "1Внесено оплат: 1 на сумму 10,00, пропущено строк: 1");
  Sql("insert into KART0325 (ID, KOD, SALDO) values ('9', '2001', 0)");
  EXPECT_EQ(Job("44", {"part.txt"}), "1Внесено оплат: 1 на сумму 15,00, пропущено строк: 0, внесены раньше: 1");
  const std::string said = Job("44", {"part.txt"});
  EXPECT_TRUE(said.ends_with("(Смирнова Е.В.), оплат: 2. Оплаты не внесены.")) << said;
  EXPECT_EQ(Sql("select id, summa from plat0325 order by id"), (std::vector<std::string>{"1\t10", "9\t15"}));
  EXPECT_EQ(Sql("select count(*), max(rows_n) from loaded_files"), (std::vector<std::string>{"1\t2"}));
  EXPECT_EQ(One("select count(*) from posted_rows"), "2");
}

// A file kept whole before its payments were kept one by one is still refused whole.
TEST_F(BankJobs, AFileKeptWholeEarlierIsRefusedWhole) {
  WriteFile("old.txt", {BankLine("05-03-2025", "1001", "10"), BankLine("06-03-2025", "1002", "15")});
  Sql("insert into loaded_files (digest, kind, name, dat, oper, rows_n) values ('" +
      data::FileDigest(Bytes("old.txt")) + "', 'bank', 'old.txt', '01.03.2025 09:00:00', 'Орлова', 2)");
  EXPECT_EQ(Job("44", {"old.txt"}), "1Файл уже загружен 01.03.2025 09:00:00 (Орлова), оплат: 2. Оплаты не внесены.");
  EXPECT_EQ(One("select count(*) from plat0325"), "0");
}

TEST_F(BankJobs, LinesEndedByCrAloneAreAllPosted) {
  std::string bytes;
  for (int i = 1; i <= 10; ++i) bytes += BankLine("05-03-2025", "1001", std::to_string(i)) + "\r";
  std::ofstream(dir.Path() / "cr.txt", std::ios::binary) << bytes;
  EXPECT_EQ(Job("44", {"cr.txt"}), "1Внесено оплат: 10 на сумму 55,00, пропущено строк: 0");
  EXPECT_EQ(One("select count(*) from plat0325"), "10");
}

// A file that wrote nothing is not remembered: given again once its account exists, it posts.
TEST_F(BankJobs, AFileThatPostedNothingMayBeGivenAgain) {
  WriteFile("later.txt", {BankLine("05-03-2025", "2001", "10"), BankLine("05-03-2025", "2001", "5")});
  EXPECT_EQ(Job("44", {"later.txt"}),
            "1Файл не загружен: в нём нет оплат лицевых счетов этого месяца, пропущено строк: 2");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
  std::ofstream(dir.Path() / "empty.txt", std::ios::binary) << "";
  EXPECT_EQ(Job("44", {"empty.txt"}),
            "1Файл не загружен: в нём нет оплат лицевых счетов этого месяца, пропущено строк: 0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");

  Sql("insert into KART0325 (ID, KOD, SALDO) values ('9', '2001', 0)");
  EXPECT_EQ(Job("44", {"later.txt"}), "1Внесено оплат: 2 на сумму 15,00, пропущено строк: 0");
  EXPECT_TRUE(Job("44", {"later.txt"}).starts_with("1Файл уже загружен "));
  EXPECT_EQ(One("select count(*) from plat0325"), "2");
}

TEST_F(BankJobs, AnAmountThatIsNoNumberOrBeyondTheBoundStopsTheFileNamingItsLine) {
  WriteFile("nan.txt", {BankLine("05-03-2025", "1001", "10"), BankLine("05-03-2025", "1002", "nan")});
  EXPECT_EQ(Job("44", {"nan.txt"}), "1Файл не загружен, оплаты не внесены: Строка 2: сумма \"nan\" не число");
  EXPECT_EQ(One("select count(*) from plat0325"), "0");
  // Beyond the one bound of amounts: named as the bank wrote it, and nothing posted.
  WriteFile("huge.txt", {BankLine("05-03-2025", "1001", "10"), BankLine("05-03-2025", "1002", "90000000000000,01")});
  EXPECT_EQ(Job("44", {"huge.txt"}), "1Файл не загружен, оплаты не внесены: Строка 2: сумма \"90000000000000,01\" "
                                     "больше наибольшего допустимого 99 999 999,99");
  EXPECT_EQ(One("select count(*) from plat0325"), "0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
  // A UTF-16 file cut in the middle of a character posts nothing either; the cut comes after line 1's end,
  // and line 1 is the last the file holds.
  std::ofstream(dir.Path() / "cut.txt", std::ios::binary) << std::string("\xFF\xFE" "1\0;\0\n\0" "2", 9);
  EXPECT_EQ(Job("44", {"cut.txt"}),
            "1Файл не загружен, оплаты не внесены: Строка 1: файл в UTF-16 обрывается или испорчен");
}

// A real day the trade cannot have paid on stops the file like any other bad line: nothing is posted.
TEST_F(BankJobs, ALineDatedBeforeThePaymentYearsPostsNothing) {
  WriteFile("old.txt", {BankLine("05-03-2025", "1001", "10"), BankLine("05-12-1800", "1002", "10")});
  EXPECT_EQ(Job("44", {"old.txt"}), "1Файл не загружен, оплаты не внесены: Строка 2: дата оплаты \"05-12-1800\" вне "
                                    "пределов: с 01.01.1990 по 31.12.2100");
  EXPECT_EQ(One("select count(*) from plat0325"), "0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
}

// Beside a closing the month's guard refuses the payments: the operator reads what happened and what to do.
TEST_F(BankJobs, AFileRefusedByAClosingSaysTheMonthIsBeingClosed) {
  Sql("CREATE EXCEPTION TV_MONTH_CLOSED 'Месяц закрыт на другом рабочем месте'");
  Sql("CREATE TRIGGER TV_CLOSED_PLAT0325 FOR PLAT0325 BEFORE INSERT AS BEGIN EXCEPTION TV_MONTH_CLOSED; END");
  WriteFile("bank.txt", {BankLine("05-03-2025", "1001", "10")});
  EXPECT_EQ(Job("44", {"bank.txt"}),
            "1Файл не загружен, оплаты не внесены: месяц сейчас закрывается на другом рабочем месте, запись в него "
            "запрещена. Когда закрытие закончится, войдите в программу заново и загрузите файл в новый месяц");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
  EXPECT_EQ(One("select count(*) from NEW_TABLE"), "0");
}

TEST_F(BankJobs, AMonthNoLongerOpenTakesNoPayments) {
  // A workstation that still holds February posts nothing into it once March is open.
  data::Tables copy;
  const cards::Payment payment{.account_id = "1", .number = {}, .sequence = 0, .amount = 10, .date = "05.02.2025",
                               .kind = "в", .remark = {}, .oper = "x", .chronology_tx = {}, .chronology_znach = {},
                               .chronology_action = "Оплата"};
  EXPECT_THROW(cards::PostPayments(program.db, data::PeriodCode::Require("k0225"), copy, {&payment, 1}),
               cards::MonthNotOpen);
  EXPECT_EQ(One("select count(*) from plat0225"), "0");
  EXPECT_EQ(One("select count(*) from NEW_TABLE"), "0");
}

// The posting reads the rows of the accounts a file names, a hundred accounts a statement: over several
// statements, with an account named twice and one without rows, each table holds exactly those accounts'
// rows, each account's in the order a whole read of the month shows them; no account at all leaves the tables empty with
// their columns.
TEST_F(BankJobs, ThePostingReadsThePayingAccountsRowsAsTheWholeMonthOrdersThem) {
  Sql("execute block as declare i int = 10; begin while (i < 260) do begin "
      "insert into KART0325 (ID, KOD) values (:i, :i + 5000); "
      "insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values (:i, mod(:i * 7, 3), 1, :i); "
      "insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values (:i, mod(:i, 2), 2, :i + 0.5); "
      "insert into SALDO0325 (ID, PR_NACH, SUMMA) values (:i, mod(:i, 3), -:i); "
      "insert into COUNTS0325 (ID, IND_COU, VM_NOMER) values (:i, :i * 10, 'N' || :i); "
      "insert into COUNTS0325 (ID, IND_COU, VM_NOMER) values (:i, :i * 10 + 1, 'M' || :i); "
      "insert into KART_U0325 (ID, KOD_UD, PR_NACH) values (:i, '1', '1'); "
      "insert into PLAT0325 (ID, ID_PLAT, SUMMA) values (:i, :i, 1); "
      "i = i + 1; end end");
  std::vector<std::string> ids;
  for (int i = 259; i >= 20; i -= 2) ids.push_back(std::to_string(i));  // 120 accounts, from the end
  ids.push_back("21");   // twice
  ids.push_back("999");  // no rows
  const std::set<std::string> named(ids.begin(), ids.end());

  sql::Query& q = program.db.PassTable;
  const data::PeriodCode month = data::PeriodCode::Require("k0325");
  data::Tables whole, payers;
  worker::LoadMonthTables(q, month, whole, worker::kPostingRows);
  worker::LoadRowsOfAccounts(q, month, payers, ids, worker::kPostingRows);
  for (const char* base : worker::kPostingRows) {
    SCOPED_TRACE(base);
    MemTable& all = worker::MonthTable(whole, base);
    MemTable& read = worker::MonthTable(payers, base);
    // Each account's rows in order; the accounts themselves may come in any order.
    std::map<std::string, std::vector<std::vector<std::string>>> expected, got;
    int rows_read = 0;
    for (auto [table, rows] : {std::pair{&all, &expected}, std::pair{&read, &got}})
      for (table->First(); !table->Eof(); table->Next()) {
        const std::string id(text::Trim(table->FieldByName("id").AsString()));
        if (table == &read) ++rows_read;
        if (!named.contains(id)) continue;
        std::vector<std::string> row;
        for (int c = 0; c < table->FieldCount(); ++c) row.push_back(table->Fields(c).AsString());
        (*rows)[id].push_back(std::move(row));
      }
    EXPECT_EQ(expected.size(), 120u);
    EXPECT_EQ(got, expected);
    int rows_named = 0;
    for (const auto& [id, rows] : got) rows_named += static_cast<int>(rows.size());
    EXPECT_EQ(rows_read, rows_named);  // nothing of the other accounts
  }

  data::Tables none;
  worker::LoadRowsOfAccounts(q, month, none, {}, worker::kPostingRows);
  EXPECT_EQ(none.nachMemTable.RecordCount(), 0);
  EXPECT_EQ(none.nachMemTable.FieldCount(), whole.nachMemTable.FieldCount());
}

}  // namespace
}  // namespace tv::panels::test
