// Both jobs of the cash-collection centre handed over to the worker on the panels' small folder (November
// 2024, February and March 2025, March open), the dialogs answered by the driver: the cash-desk set read
// back by python3-dbfread against the month's rows, and the centre's files posted whole or not at all,
// checked in the database.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dbf_dump.h"
#include "panel_fixture.h"
#include "cards/payment_posting.h"
#include "platform/dbf/dbf_file.h"
#include "platform/office/zip_package.h"
#include "platform/os/workstation_format.h"
#include "worker/exchange/bank_file.h"
#include "worker/exchange/cash_centre_file.h"
#include "worker/month/month_data.h"
#include "worker/month/posting_month.h"

namespace tv::panels::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class CashCentreJobs : public PanelFixture {
 protected:
  CashCentreJobs() {
    fs::copy(fs::path(TARVELON_PROGRAM_DIR) / "sh", dir.Path() / "sh");
    program.g.polzovatel = "Смирнова Е.В.";
  }

  Lines Sql(const std::string& statement) { return driver.Sql(statement); }
  std::string One(const std::string& statement) { return Sql(statement).at(0); }

  std::string Job(const std::string& code, const Lines& answers) {
    for (const std::string& a : answers) driver.Answer(a);
    program.jobs.HandOver(code);
    driver.WaitIdle();
    const auto said = driver.Messages();
    return said.empty() ? std::string() : said.back();
  }
  Lines Board() {
    Lines lines;
    const int n = std::stoi(Show("Memo1", "LineCount"));
    for (int i = 0; i < n; ++i) lines.push_back(Show("Memo1", "Lines[" + std::to_string(i) + "]"));
    return lines;
  }
  // The export's tables as the independent reader sees them.
  std::map<std::string, Lines> Export() { return tv::test::DbfDumpFolder(dir.Path() / "bsh"); }

  // A file of the centre's, as its cash desks write it: each record's values in the fields' order.
  fs::path CentreFile(const std::string& name, const std::vector<dbf::FieldDef>& fields, const std::vector<Lines>& rows) {
    const fs::path file = dir.Path() / name;
    fs::create_directories(file.parent_path());
    dbf::CreateTable(file, fields, dbf::CodePage::Cp866);
    dbf::TableAppender t(file);
    for (const Lines& row : rows) {
      t.Append();
      for (size_t i = 0; i < row.size(); ++i) {
        if (row[i].empty()) continue;
        if (fields[i].type == 'D') {
          t.SetDate(fields[i].name, row[i]);
        } else if (fields[i].type == 'N') {
          t.Set(fields[i].name, std::stod(row[i]));
        } else {
          t.Set(fields[i].name, row[i]);
        }
      }
    }
    t.Close();
    return file;
  }
  fs::path Payments(const std::string& name, const std::vector<Lines>& rows) {
    // Three places after the point, as some cash desks keep amounts: 100.500 is read as 100.5.
    return CentreFile(name, {{"ls", 'C', 10}, {"summa", 'N', 12, 3}, {"date", 'D', 8}}, rows);
  }
  fs::path Readings(const std::string& name, const std::vector<Lines>& rows) {
    return CentreFile(name, {{"ls", 'C', 10}, {"pok", 'N', 12, 3}, {"date", 'D', 8}, {"serial", 'C', 20}}, rows);
  }

  // The stored balance less what the account's rows give (opening balances plus charges less payments).
  std::string BalanceGap(const std::string& id) {
    return One("select cast(k.saldo - ((select coalesce(sum(summa), 0) from SALDO0325 where id = k.id) + "
               "(select coalesce(sum(summa), 0) from nach0325 where id = k.id) - "
               "(select coalesce(sum(summa), 0) from plat0325 where id = k.id)) as numeric(18, 2)) from KART0325 k "
               "where k.id = '" + id + "'");
  }
};

TEST_F(CashCentreJobs, TheSetOfTheMonthBeforeReadBackByAnIndependentReader) {
  // February, the month before the open one: 1001 of settlement 1 with water and sewerage and two meters,
  // 1002 of settlement 30 in a flat with water only and no payment date, 1003 of settlement 2 (not sent).
  Sql("insert into KART0225 (ID, KOD, NP, NPI, NAME, ULI, DOMI, DOM, KORP, KVI, KV, K_CHEL, DATA_OP, SALDO) values "
      "('1', '1001', '1', 'Лесной', 'Константинопольская-Длиннофамильная Анна Сергеевна', 'Центральная', 12, '12', 'а', 0, '', "
      "'3', '05.02.2025', 150.5)");
  Sql("insert into KART0225 (ID, KOD, NP, NPI, NAME, ULI, DOMI, DOM, KORP, KVI, KV, K_CHEL, DATA_OP, SALDO) values "
      "('2', '1002', '30', 'Лесной', 'Петров Пётр', 'Южная', 7, '7', '', 5, '5', '1', '', -20)");
  Sql("insert into KART0225 (ID, KOD, NP, NPI, NAME, ULI, DOMI, DOM, KVI, K_CHEL, SALDO) values "
      "('3', '1003', '2', 'Заречье', 'Сидоров', 'Мира', 3, '3', 0, '2', 0)");
  Sql("insert into COUNTS0225 (ID, IND_COU, VM_NOMER, VM_PLOMBA, VM_DN, VM_DK, VM_POKK) values "
      "('1', 'c1', 'N-1', 'P-1', '01.01.2024', '01.01.2030', '120,5')");
  Sql("insert into COUNTS0225 (ID, IND_COU, VM_NOMER, VM_DN, VM_DK, VM_POKK) values "
      "('3', 'c3', 'N-3', '01.01.2024', '01.01.2030', '7')");
  Sql("insert into COUNTS0225 (ID, IND_COU, VM_NOMER, VM_DN, VM_DK, VM_POKK) values "
      "('1', 'c2', 'N-2', 'вчера', '', '')");
  Sql("insert into nach0225 (ID, PR_NACH, KOL, SUMMA) values ('1', '1', 5, 150)");
  Sql("insert into nach0225 (ID, PR_NACH, KOL, SUMMA) values ('1', '2', 5, 99.5)");
  Sql("insert into nach0225 (ID, PR_NACH, KOL, SUMMA) values ('2', '1', 2, 40)");
  Sql("insert into nach0225 (ID, PR_NACH, KOL, SUMMA) values ('3', '2', 1, 1)");
  Sql("insert into SALDO0225 (ID, PR_NACH, SUMMA) values ('1', '1', 100)");
  Sql("insert into SALDO0225 (ID, PR_NACH, SUMMA) values ('1', '2', 20.5)");
  Sql("insert into SALDO0225 (ID, PR_NACH, SUMMA) values ('2', '1', -60)");
  Sql("insert into KART_U0225 (ID, PR_NACH, KOD_UD) values ('1', '2', 'n2')");
  Sql("insert into KART_U0225 (ID, PR_NACH, KOD_UD) values ('1', '1', 'n1')");
  Sql("insert into KART_U0225 (ID, PR_NACH, KOD_UD) values ('2', '1', 'n9')");
  Sql("insert into UDOB0225 (ID, KOD, ID_TARF) values (1, 'n1', 't1')");
  Sql("insert into UDOB0225 (ID, KOD, ID_TARF) values (2, 'n2', 't2')");
  Sql("insert into TARIF0225 (ID, KOD, TARIF) values (1, 't1', 30.5)");
  Sql("insert into TARIF0225 (ID, KOD, TARIF) values (2, 't2', 20)");
  std::ofstream(dir.Path() / "tarvelon.ini", std::ios::app) << "cash_centre.postal_index = 123456\n";
  // An earlier export in bsh: none of it stays.
  fs::create_directories(dir.Path() / "bsh");
  std::ofstream(dir.Path() / "bsh" / "old.txt") << "old";
  Sql("update or insert into vid_nachis (ID, name) values (1, 'Водоснабжение') matching (ID)");
  Sql("update or insert into vid_nachis (ID, name) values (2, 'Водоотведение') matching (ID)");
  const std::string water = "Водоснабжение", sewerage = "Водоотведение";

  EXPECT_EQ(Job("6", {"set"}), "1Выгружено за 0225: лицевых счетов 2, приборов учета 2, архив set.zip");
  EXPECT_EQ(Get("dialogFolder"), dir.Path().string());
  auto set = Export();
  EXPECT_EQ(set.size(), 11u);
  EXPECT_EQ(set["ls"], (Lines{"org_cd\tncity\tfio\tnstreet\tcd_dep\tindex\tcdhouse\tnhouse\tthouse\tnum_kv\tls\t"
                                 "cd_serv\tprop\tjil\tmonth",
                                 "2\tЛесной\tКонстантинопольская-Длиннофамильная Анна\tЦентральная\t1\t123456\t12\t12а\t1\t"
                                 "\t1001\t1\t3\t3\t01.02.2025",
                                 "2\tЛесной\tПетров Пётр\tЮжная\t30\t123456\t7\t7\t0\t5\t1002\t1\t1\t1\t01.02.2025"}));
  EXPECT_EQ(set["counters"],
            (Lines{"org_cd\tls\tcd_count\tsdate\tedate\tserial\tmodel\tdigit\tplomb_n\tplomb_d\tcheck\ttrans\tcd_serv\tmonth",
                   "2\t1001\t1\t01.01.2024\t01.01.2030\tN-1\tСГВ-15\t5\tP-1\t01.01.2024\t01.01.2030\t1\t2\t01.02.2025",
                   "2\t1001\t1\t\t\tN-2\tСГВ-15\t5\t\t\t\t1\t2\t01.02.2025"}));
  EXPECT_EQ(set["countval"], (Lines{"org_cd\tls\tcd_count\tdate\tvalue\ttype\tmonth",
                                       "2\t1001\t1\t01.01.2024\t120.5\t2\t01.02.2025",
                                       "2\t1001\t1\t\t\t2\t01.02.2025"}));
  EXPECT_EQ(set["saldo"], (Lines{"ls\tmonth\tdebt_m\torg_cd\tsum\tsum_n\tcd_serv",
                                    "1001\t01.02.2025\t05.02.2025\t2\t150.5\t120.5\t2",
                                    "1002\t01.02.2025\t01.02.2025\t2\t-20.0\t-60.0\t1"}));
  EXPECT_EQ(set["tcalc"], (Lines{"ls\tmonth\torg_cd\tsum\tvolume\ttarif\ttip\tcd_serv",
                                    "1001\t01.02.2025\t2\t249.5\t10.0\t0.0\t2\t2",
                                    "1002\t01.02.2025\t2\t40.0\t2.0\t0.0\t2\t1"}));
  EXPECT_EQ(set["usl"], (Lines{"ls\torg_cd\ted_iz\tmonth\tname\tcd_serv\ttarif",
                                  "1001\t2\tm3\t01.02.2025\t" + water + "," + sewerage + "\t2\t50.5",
                                  "1002\t2\tm3\t01.02.2025\t" + water + "\t1\t0.0"}));
  for (const char* blank : {"count_g_ls", "man_mov", "org", "plat", "seti"}) EXPECT_EQ(set[blank].size(), 1u) << blank;
  EXPECT_FALSE(fs::exists(dir.Path() / "bsh" / "old.txt"));
  // Unreadable values of the meters are named on the board.
  EXPECT_EQ(Board(), (Lines{"Лицевой счет 1001: дата установки прибора \"вчера\" не читается",
                            "Лицевой счет 1001: показания прибора \"\" не читаются"}));

  // The archive holds the eleven tables as bsh holds them; a second run replaces the set, never adds to it.
  const office::ZipPackage zip = office::ZipPackage::Read(dir.Path() / "set.zip");
  for (const char* table : {"count_g_ls", "countval", "counters", "ls", "man_mov", "org", "plat", "saldo", "seti",
                            "tcalc", "usl"})
    EXPECT_TRUE(zip.Has(std::string(table) + ".dbf")) << table;
  EXPECT_EQ(Job("6", {""}), "1Выгружено за 0225: лицевых счетов 2, приборов учета 2, папка bsh");
  EXPECT_EQ(Export()["ls"].size(), 3u);
}

TEST_F(CashCentreJobs, TheMonthBeforeTheSelectedOneInThePeriodList) {
  Sql("insert into KART1124 (ID, KOD, NP, NAME, DOMI, KVI, SALDO) values ('1', '1124', '1', 'Ноябрь', 1, 0, 0)");
  Sql("insert into KART0225 (ID, KOD, NP, NAME, DOMI, KVI, SALDO) values ('1', '0225', '1', 'Февраль', 1, 0, 0)");
  struct Case {
    const char* selected;
    const char* word;
    const char* account;
  } cases[] = {
      {"k1124", "1Выгружено за 1124", "1124"},  // the first period has none before it: itself
      {"k0225", "1Выгружено за 1124", "1124"},  // no period between November and February
      {"k0325", "1Выгружено за 0225", "0225"},
  };
  for (const Case& c : cases) {
    SelectMonth(c.selected);
    EXPECT_TRUE(Job("6", {""}).starts_with(c.word)) << c.selected;
    const Lines ls = Export()["ls"];
    ASSERT_EQ(ls.size(), 2u) << c.selected;
    EXPECT_NE(ls[1].find("\t" + std::string(c.account) + "\t"), std::string::npos) << ls[1];
    EXPECT_EQ(SelectedMonth(), c.selected);
  }
}

TEST_F(CashCentreJobs, WithOnePeriodTheSetNamesTheMonthBeforeAndTheMonthsOwnOpeningBalances) {
  Sql("delete from period where per <> 'k0325'");
  // A balance to date of 500 after charges and payments; the month opened with 100 + 20.5 and -60.
  Sql("insert into KART0325 (ID, KOD, NP, NAME, DOMI, KVI, DATA_OP, SALDO) values "
      "('1', '1001', '1', 'Иванов', 1, 0, '05.03.2025', 500)");
  Sql("insert into KART0325 (ID, KOD, NP, NAME, DOMI, KVI, SALDO) values ('2', '1002', '30', 'Петров', 2, 0, 7)");
  Sql("insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('1', '1', 100)");
  Sql("insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('1', '2', 20.5)");
  Sql("insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('2', '1', -60)");
  SelectMonth("k0325");
  const mode_t old_mask = ::umask(077);  // the set is for the operators' group all the same
  EXPECT_EQ(Job("6", {"set"}), "1Выгружено за 0325: лицевых счетов 2, приборов учета 0, архив set.zip");
  ::umask(old_mask);
  auto set = Export();
  EXPECT_EQ(set["saldo"], (Lines{"ls\tmonth\tdebt_m\torg_cd\tsum\tsum_n\tcd_serv",
                                    "1001\t01.02.2025\t05.03.2025\t2\t120.5\t120.5\t2",
                                    "1002\t01.02.2025\t01.02.2025\t2\t-60.0\t-60.0\t1"}));
  for (const char* table : {"ls", "tcalc", "usl"}) {
    ASSERT_EQ(set[table].size(), 3u) << table;
    EXPECT_NE(set[table][1].find("\t01.02.2025"), std::string::npos) << table << ": " << set[table][1];
  }
  const auto mode = [](const fs::path& f) { return fs::status(f).permissions() & fs::perms::mask; };
  EXPECT_EQ(mode(dir.Path() / "bsh"), fs::perms(0750));
  for (const char* table : {"count_g_ls", "ls", "saldo"})
    EXPECT_EQ(mode(dir.Path() / "bsh" / (std::string(table) + ".dbf")), fs::perms(0640)) << table;
  EXPECT_EQ(mode(dir.Path() / "set.zip"), fs::perms(0640));
}

TEST_F(CashCentreJobs, AMissingBlankWritesNothingAndLeavesTheEarlierSet) {
  Sql("insert into KART0225 (ID, KOD, NP, NAME, DOMI, KVI, SALDO) values ('1', '1001', '1', 'Иванов', 1, 0, 0)");
  ASSERT_TRUE(Job("6", {""}).starts_with("1Выгружено за 0225: лицевых счетов 1"));
  Sql("insert into KART0225 (ID, KOD, NP, NAME, DOMI, KVI, SALDO) values ('2', '1002', '1', 'Петров', 2, 0, 0)");
  fs::remove(dir.Path() / "sh" / "usl.dbf");
  EXPECT_EQ(Job("6", {""}), "1Выгрузка не сделана: нет бланка sh/usl.dbf");
  EXPECT_EQ(Export()["ls"].size(), 2u);  // the earlier set, one account, as it was
  for (const auto& e : fs::directory_iterator(dir.Path()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".bsh")) << e.path();
}

// bsh is the export's own: each export replaces it whole. An archive asked for there (or in a folder
// inside it) is refused in words and nothing is written, so no later export removes an archive unseen;
// one saved elsewhere stays through the next export.
TEST_F(CashCentreJobs, AnArchiveIsNeverSavedWhereTheNextExportRemovesIt) {
  Sql("insert into KART0225 (ID, KOD, NP, NAME, DOMI, KVI, SALDO) values ('1', '1001', '1', 'Иванов', 1, 0, 0)");
  const std::string refused = "1Выгружено за 0225: лицевых счетов 1, приборов учета 0, архив не записан: Папка bsh "
                              "программы заменяется целиком при каждой выгрузке для кассового центра, выберите "
                              "другое имя или папку, папка bsh";
  fs::create_directories(dir.Path() / "bsh" / "архивы");
  for (const char* name : {"bsh/in.zip", "bsh/архивы/in.zip"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Job("6", {name}), refused);
    EXPECT_FALSE(fs::exists(dir.Path() / name));
  }
  EXPECT_EQ(Job("6", {"in.zip"}), "1Выгружено за 0225: лицевых счетов 1, приборов учета 0, архив in.zip");
  EXPECT_EQ(Job("6", {""}), "1Выгружено за 0225: лицевых счетов 1, приборов учета 0, папка bsh");
  EXPECT_TRUE(office::ZipPackage::Read(dir.Path() / "in.zip").Has("ls.dbf")) << "kept through the next export";
}

TEST_F(CashCentreJobs, APaymentsFilePostedWholeOnceWithItsAccountsRecomputed) {
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('1', '1001', 'Иванов', 0)");
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('2', '1002', 'Петров', 0)");
  Sql("insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('1', '1', 500)");
  Sql("insert into plat0325 (ID, ID_PLAT, SUMMA) values ('2', '1', 5)");
  // Record 2 names no known account, record 3 none at all; blanks inside a number are dropped.
  Payments("opl.dbf", {{"10 01", "100.5", "05.03.2025"},
                       {"9999", "1", "06.03.2025"},
                       {"", "2", "06.03.2025"},
                       {"1002", "20", "07.03.2025"},
                       {"1001", "1234.5", "08.03.2025"}});
  EXPECT_EQ(Job("43", {"opl.dbf"}), "1Внесено оплат: 3 на сумму 1355,00, пропущено записей: 2");
  // Numbered after the month's one payment by the record's place (from 1); documents by the place + 1.
  EXPECT_EQ(Sql("select ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M from plat0325 where ID_PLAT <> '1' "
                "order by ID_PLAT"),
            (Lines{"1\t3\t0\t100.5\t05.03.2025\t2\tю\tРКЦ\tСмирнова Е.В.",
                   "2\t6\t0\t20\t07.03.2025\t5\tю\tРКЦ\tСмирнова Е.В.",
                   "1\t7\t0\t1234.5\t08.03.2025\t6\tю\tРКЦ\tСмирнова Е.В."}));
  EXPECT_EQ(Sql("select summa_op, data_op from KART0325 order by id"), (Lines{"1234.5\t08.03.2025", "20\t07.03.2025"}));
  EXPECT_EQ(Sql("select id, dei, oper from NEW_TABLE order by dei"),
            (Lines{"1\tОплата кассовый центр 100.50\tСмирнова Е.В.", "1\tОплата кассовый центр 1234.50\tСмирнова Е.В.",
                   "2\tОплата кассовый центр 20.00\tСмирнова Е.В."}));
  EXPECT_EQ(BalanceGap("1"), "0");
  EXPECT_EQ(BalanceGap("2"), "0");
  // No services, so no charges: the opening balance less the two payments.
  EXPECT_EQ(One("select saldo from KART0325 where id = '1'"), "-835");
  EXPECT_EQ(program.tables.plattMemTable.RecordCount(), 4);
  EXPECT_EQ(Board(), (Lines{"Пропущены записи файла opl.dbf:", "Запись 2: лицевой счет 9999 не найден",
                            "Запись 3: нет номера лицевого счета"}));

  // The same bytes again, under another name: refused, nothing added.
  fs::copy_file(dir.Path() / "opl.dbf", dir.Path() / "opl2.dbf");
  EXPECT_TRUE(Job("43", {"opl2.dbf"}).starts_with("1Файл уже загружен ")) << driver.Messages().back();
  EXPECT_EQ(One("select count(*) from plat0325"), "4");
  EXPECT_EQ(Sql("select kind, name, rows_n from loaded_files"), (Lines{"cash_opl\topl.dbf\t3"}));
}

// DOS programs write their names in upper case: OPL_UP.DBF is a payments file, POK_UP.DBF a readings file.
TEST_F(CashCentreJobs, AFileNamedInUpperCaseIsReadByItsName) {
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('1', '1001', 'Иванов', 0)");
  fs::rename(Payments("opl_up.dbf", {{"1001", "100.5", "05.03.2025"}}), dir.Path() / "OPL_UP.DBF");
  EXPECT_EQ(Job("43", {"OPL_UP.DBF"}), "1Внесено оплат: 1 на сумму 100,50, пропущено записей: 0");
  EXPECT_EQ(Sql("select SUMMA, PR_SUB from plat0325"), (Lines{"100.5\tю"}));
  EXPECT_EQ(worker::KindOfCentreFile("/srv/POK_UP.DBF"), worker::CentreFileKind::Readings);
  EXPECT_EQ(worker::KindOfCentreFile("/srv/OPL_POK.DBF"), std::nullopt);
}

TEST_F(CashCentreJobs, ReadingsTakenByTheStepRuleToTheMeterTheyName) {
  for (int i = 1; i <= 7; ++i)
    Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('" + std::to_string(i) + "', '100" + std::to_string(i) +
        "', 'Абонент', 0)");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK) values ('1', 'a', 'A-1', '100', '100')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK) values ('2', 'b', 'B-1', '100', '100')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK) values ('3', 'c', 'C-1', '50', '50')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK) values ('5', 'e1', 'E-1', '10', '10')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK) values ('5', 'e2', 'E-2', '10', '10')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK) values ('6', 'f1', 'F-1', '10', '10')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK, VM_MAX) values ('6', 'f2', 'F-2', '10', '10', "
      "'99')");
  // A previous reading kept with a comma, and 100 above it in floating point is not quite 100.
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK) values ('7', 'g', 'G-1', '0,1', '0,1')");
  Readings("pok.dbf", {{"1001", "199.9", "20.03.2025", ""},    // 99.9 above: taken
                       {"1002", "200", "20.03.2025", ""},      // exactly 100 above: refused
                       {"1003", "50", "20.03.2025", ""},       // equal: refused
                       {"1004", "60", "20.03.2025", ""},       // no meter
                       {"1005", "20", "20.03.2025", ""},       // two meters, none named
                       {"1006", "30", "21.03.2025", "f-1"},    // the meter named (letter case aside)
                       {"1006", "100", "21.03.2025", "F-2"},   // above the meter's largest
                       {"1006", "40", "21.03.2025", "X-9"},    // a meter the account lacks
                       {"1007", "100.1", "22.03.2025", ""}});  // exactly 100 above 0,1: refused
  EXPECT_EQ(Job("43", {"pok.dbf"}), "1Внесено показаний: 2, пропущено записей: 7");
  EXPECT_EQ(Sql("select IND_COU, VM_POKK, coalesce(DATA_POKK, '') from COUNTS0325 order by IND_COU"),
            (Lines{"a\t199.9\t20.03.2025", "b\t100\t", "c\t50\t", "e1\t10\t", "e2\t10\t", "f1\t30\t21.03.2025",
                   "f2\t10\t", "g\t0,1\t"}));
  // The chronology holds the readings taken, and only those.
  EXPECT_EQ(Sql("select id, dei, oper from NEW_TABLE order by id"),
            (Lines{"1\tПоказания кассовый центр 199.9\tСмирнова Е.В.", "6\tПоказания кассовый центр 30\tСмирнова Е.В."}));
  EXPECT_EQ(BalanceGap("1"), "0");
  EXPECT_EQ(Board(), (Lines{"Пропущены записи файла pok.dbf:", "Запись 2: показания 200 не приняты: предыдущие 100",
                            "Запись 3: показания 50 не приняты: предыдущие 50",
                            "Запись 4: у лицевого счета нет приборов учета",
                            "Запись 5: у лицевого счета несколько приборов учета, а прибор не указан",
                            "Запись 7: показания 100 больше предельного значения прибора",
                            "Запись 8: прибор учета X-9 не найден у лицевого счета",
                            "Запись 9: показания 100.1 не приняты: предыдущие 0,1"}));
  EXPECT_EQ(program.tables.countstMemTable.RecordCount(), 8);
}

// The job reads only the meters of the accounts its file names. Two like groups of accounts, each beside
// the other's meters: the job posts the file of one group, the month's meters read whole check and post
// the same file of the other, and both take the same readings, skip the same records and write the same rows.
TEST_F(CashCentreJobs, ReadingsCheckedAndPostedOnTheNamedAccountsMetersAsOnTheWholeMonth) {
  Sql("insert into UDOB0325 (ID, KOD, ID_TARF, TIP, NORM) values (1, 'n1', 't1', '0', 3)");
  Sql("insert into TARIF0325 (ID, KOD, TARIF) values (1, 't1', 30.5)");
  constexpr int kAccounts = 130;  // more than one statement's worth of accounts
  // Account i of a group (ID base + i, number 100 * base + i) by i mod 6: 0 one meter, 1 one meter whose
  // step will be 100, 2 no meter, 3 two meters, 4 two meters of which the file names the second, 5 one
  // meter whose largest value the reading passes. Every account has a metered service, a balance and a charge.
  const auto group = [&](int base) {
    const std::string b = std::to_string(base);
    const std::string n = std::to_string(kAccounts);
    Sql("execute block as declare i int = 1; declare id varchar(11); declare m int; begin while (i <= " + n +
        ") do begin id = " + b + " + i; m = mod(i, 6); "
        "insert into KART0325 (ID, KOD, NAME, K_CHEL, SALDO) values (:id, 100 * " + b + " + :i, 'Абонент', '2', 0); "
        "insert into KART_U0325 (ID, KOD_UD, PR_NACH, PRIB, KOIF) values (:id, 'n1', '1', '1', '1'); "
        "insert into SALDO0325 (ID, PR_NACH, SUMMA) values (:id, '1', :i); "
        "insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values (:id, '1', 1, 30.5); "
        "if (m <> 2) then insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK, VM_DN, VM_DK, PR_NACH, "
        "VM_MAX) values (:id, :id || 'a', 'A-' || :i, '10', '10', '01.01.2024', '01.01.2030', '1', "
        "iif(:m = 5, '12', null)); "
        "if (m in (3, 4)) then insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK, VM_DN, VM_DK, "
        "PR_NACH) values (:id, :id || 'b', 'B-' || :i, '20', '20', '01.01.2024', '01.01.2030', '1'); "
        "i = i + 1; end end");
    static constexpr const char* kReading[] = {"15", "110", "15", "15", "25", "15"};  // by i mod 6
    std::vector<Lines> records;
    for (int i = 1; i <= kAccounts; ++i)
      records.push_back({std::to_string(100 * base + i), kReading[i % 6], "20.03.2025",
                         i % 6 == 4 ? "b-" + std::to_string(i) : ""});
    records.push_back({std::to_string(100 * base + 6), "16", "21.03.2025", ""});  // named again
    records.push_back({"999999", "15", "20.03.2025", ""});
    records.push_back({"", "15", "20.03.2025", ""});
    return Readings("g" + b + "/pok.dbf", records);
  };
  const fs::path by_job = group(1000), by_whole_month = group(2000);

  sql::Query& q = program.db.PassTable;
  data::Tables month;
  const data::PeriodCode open = worker::LoadPostingAccounts(q, month);
  static constexpr const char* kMeters[] = {"counts"};
  worker::LoadMonthTables(q, open, month, kMeters);
  const dbf::TableReader table(by_whole_month);
  const worker::CentreFileCheck check = worker::CheckCentreReadings(table, worker::AccountsByNumber(month.KartMemTable),
                                                                    worker::MetersOfAccounts(month.countsMemTable));
  ASSERT_TRUE(check.errors.empty());
  std::vector<cards::Reading> list;
  for (const worker::CentreReading& c : check.readings)
    list.push_back(
        {c.account_id, c.meter_key, c.value, c.date, "Смирнова Е.В.", "Показания кассовый центр " + c.value});
  static constexpr const char* kBesideMeters[] = {"kart_u", "saldo", "nach", "Plat"};
  worker::LoadRowsOfAccounts(q, open, month, worker::AccountsOf(list), kBesideMeters);
  cards::PostReadings(program.db, open, month, list);

  EXPECT_EQ(Job("43", {"g1000/pok.dbf"}), "1Внесено показаний: " + std::to_string(check.readings.size()) +
                                              ", пропущено записей: " + std::to_string(check.skipped.size()));
  Lines skipped = {"Пропущены записи файла pok.dbf:"};
  skipped.insert(skipped.end(), check.skipped.begin(), check.skipped.end());
  EXPECT_EQ(Board(), skipped);
  // A group's rows with its accounts numbered from 1.
  const auto rows = [&](int base) {
    const std::string b = std::to_string(base);
    const std::string local = "select cast(ID as integer) - " + b + ", ";
    const std::string of_group = " where cast(ID as integer) between " + b + " + 1 and " + b + " + " +
                                 std::to_string(kAccounts) + " order by 1, 2";
    return std::map<std::string, Lines>{
        {"counts", Sql(local + "right(IND_COU, 1), VM_POKK, coalesce(DATA_POKK, '') from COUNTS0325" + of_group)},
        {"nach", Sql(local + "PR_NACH, KOL, SUMMA from nach0325" + of_group)},
        {"kart", Sql(local + "SALDO, coalesce(VM_PRI, '') from KART0325" + of_group)},
        {"chronology", Sql(local + "dei, oper from NEW_TABLE" + of_group)}};
  };
  EXPECT_EQ(rows(1000), rows(2000));
  // The sixth account's reading taken twice, the later one kept, and its charge recomputed from it.
  EXPECT_EQ(Sql("select VM_POKK, DATA_POKK from COUNTS0325 where ID = '1006'"), (Lines{"16\t21.03.2025"}));
  EXPECT_EQ(Sql("select KOL, SUMMA from nach0325 where ID = '1006'"), (Lines{"6\t183"}));
  EXPECT_EQ(BalanceGap("1006"), "0");
}

// A rewrite of the same records (only the header's date of the last update changed) is the same file; the
// refusal counts what the file posted, readings as readings.
TEST_F(CashCentreJobs, TheSameRecordsUnderAnotherHeaderDateAreRefused) {
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('1', '1001', 'Иванов', 0)");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK) values ('1', 'a', 'A-1', '100', '100')");
  Payments("opl.dbf", {{"1001", "500.25", "05.03.2025"}, {"1001", "500", "06.03.2025"}, {"1001", "350.25", "07.03.2025"}});
  Readings("pok.dbf", {{"1001", "120", "20.03.2025", ""}});
  const auto redated = [&](const std::string& from, const std::string& to) {
    std::ifstream in(dir.Path() / from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bytes[1] = static_cast<char>(bytes[1] == 99 ? 98 : 99);  // the year of the last update
    bytes[3] = 1;
    std::ofstream(dir.Path() / to, std::ios::binary) << bytes;
  };
  redated("opl.dbf", "opl_again.dbf");
  redated("pok.dbf", "pok_again.dbf");
  EXPECT_EQ(Job("43", {"opl.dbf"}), "1Внесено оплат: 3 на сумму 1350,50, пропущено записей: 0");
  EXPECT_EQ(Job("43", {"pok.dbf"}), "1Внесено показаний: 1, пропущено записей: 0");
  const std::string payments_again = Job("43", {"opl_again.dbf"});
  EXPECT_TRUE(payments_again.starts_with("1Файл уже загружен ")) << payments_again;
  EXPECT_TRUE(payments_again.ends_with("(Смирнова Е.В.), оплат: 3. Данные не внесены.")) << payments_again;
  const std::string readings_again = Job("43", {"pok_again.dbf"});
  EXPECT_TRUE(readings_again.ends_with("(Смирнова Е.В.), показаний: 1. Данные не внесены.")) << readings_again;
  EXPECT_EQ(One("select count(*) from plat0325"), "3");
  EXPECT_EQ(BalanceGap("1"), "0");

  // Part of the same payments is no other file: each of them was posted.
  Payments("opl_more.dbf", {{"1001", "500.25", "05.03.2025"}, {"1001", "500", "06.03.2025"}});
  EXPECT_TRUE(Job("43", {"opl_more.dbf"}).ends_with("(Смирнова Е.В.), оплат: 3. Данные не внесены."));
  EXPECT_EQ(One("select count(*) from plat0325"), "3");
}

// The centre's payments are known one by one, not by their records' places: the same payments in
// another order, behind a record marked deleted or beside a new one are not posted again.
TEST_F(CashCentreJobs, TheSamePaymentsReorderedOrBehindADeletedRecordPostOnce) {
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('1', '1001', 'Иванов', 0)");
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('2', '1002', 'Петров', 0)");
  const Lines first{"1001", "121.65", "05.03.2025"}, second{"1002", "121.65", "06.03.2025"};
  Payments("opl.dbf", {first, second});
  EXPECT_EQ(Job("43", {"opl.dbf"}), "1Внесено оплат: 2 на сумму 243,30, пропущено записей: 0");
  Payments("opl_reordered.dbf", {second, first});
  EXPECT_TRUE(Job("43", {"opl_reordered.dbf"}).ends_with("(Смирнова Е.В.), оплат: 2. Данные не внесены."));
  // A record marked deleted in front: the file's records move one place on.
  const fs::path deleted = Payments("opl_deleted.dbf", {{"1001", "999", "01.03.2025"}, first, second});
  {
    std::fstream f(deleted, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[10];
    f.read(reinterpret_cast<char*>(header), sizeof header);
    f.seekp(header[8] | header[9] << 8);
    f.put('*');
  }
  EXPECT_TRUE(Job("43", {"opl_deleted.dbf"}).ends_with("(Смирнова Е.В.), оплат: 2. Данные не внесены."));
  // Beside a new payment: the new one alone posts, the others are named on the board.
  Payments("opl_new.dbf", {first, {"1002", "10", "07.03.2025"}, second});
  EXPECT_EQ(Job("43", {"opl_new.dbf"}), "1Внесено оплат: 1 на сумму 10,00, пропущено записей: 0, внесены раньше: 2");
  const Lines board = Board();
  ASSERT_GE(board.size(), 3u);
  EXPECT_EQ(board[board.size() - 3], "Не внесены снова, внесены раньше (файл opl_new.dbf):");
  EXPECT_TRUE(board[board.size() - 2].starts_with("Запись 1: оплата 121.65 от 05.03.2025 внесена раньше из файла opl.dbf "))
      << board[board.size() - 2];
  EXPECT_TRUE(board.back().starts_with("Запись 3: оплата 121.65 от 06.03.2025 внесена раньше из файла opl.dbf "))
      << board.back();
  EXPECT_EQ(Sql("select id, summa from plat0325 order by id, summa"), (Lines{"1\t121.65", "2\t10", "2\t121.65"}));
  EXPECT_EQ(BalanceGap("1"), "0");
  EXPECT_EQ(BalanceGap("2"), "0");
}

// The same file delivered again with one record's amount changed: the changed record corrects a posted
// payment, so it is not posted beside it; it is named with both amounts, and the unchanged ones are named
// as posted before. A payment of another delivery in that place is no correction.
TEST_F(CashCentreJobs, ARecordCorrectedInAFileDeliveredAgainIsNamedAndNotPostedBeside) {
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('1', '1001', 'Иванов', 0)");
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('2', '1002', 'Петров', 0)");
  const Lines first{"1001", "121.10", "05.03.2025"}, second{"1002", "50", "05.03.2025"};
  Payments("opl.dbf", {first, second});
  EXPECT_EQ(Job("43", {"opl.dbf"}), "1Внесено оплат: 2 на сумму 171,10, пропущено записей: 0");
  Payments("opl_fixed.dbf", {{"1001", "112.10", "05.03.2025"}, second});
  EXPECT_EQ(Job("43", {"opl_fixed.dbf"}),
            "1Файл не загружен, оплаты не внесены: Запись 1: оплата 112.10 от 05.03.2025 исправляет внесенную раньше "
            "по этой записи оплату 121.10: не внесена, исправьте оплату на карточке лицевого счета");
  EXPECT_EQ(Sql("select id, summa from plat0325 order by id"), (Lines{"1\t121.1", "2\t50"}));
  // Beside a new record: the new one posts, the corrected one is named, the unchanged one is posted before.
  Payments("opl_fixed_more.dbf", {{"1001", "112.10", "05.03.2025"}, second, {"1002", "7", "06.03.2025"}});
  EXPECT_EQ(Job("43", {"opl_fixed_more.dbf"}),
            "1Внесено оплат: 1 на сумму 7,00, пропущено записей: 0, внесены раньше: 1, не внесены исправления "
            "внесенных: 1");
  const Lines board = Board();
  ASSERT_GE(board.size(), 4u);
  EXPECT_EQ(board[board.size() - 4],
            "Не внесены записи файла opl_fixed_more.dbf, исправляющие внесенные оплаты:");
  EXPECT_EQ(board[board.size() - 3],
            "Запись 1: оплата 112.10 от 05.03.2025 исправляет внесенную раньше по этой записи оплату 121.10: не "
            "внесена, исправьте оплату на карточке лицевого счета");
  EXPECT_TRUE(board.back().starts_with("Запись 2: оплата 50.00 от 05.03.2025 внесена раньше из файла opl.dbf "))
      << board.back();
  EXPECT_EQ(Sql("select id, summa from plat0325 order by id, summa"), (Lines{"1\t121.1", "2\t7", "2\t50"}));
  EXPECT_EQ(BalanceGap("1"), "0");
  // Another day's delivery whose first record is another payment of the same account and day posts.
  Payments("opl_next.dbf", {{"1001", "30", "05.03.2025"}});
  EXPECT_EQ(Job("43", {"opl_next.dbf"}), "1Внесено оплат: 1 на сумму 30,00, пропущено записей: 0");
}

// A day the calendar lacks is named as such; a file of unknown accounts alone is not remembered.
TEST_F(CashCentreJobs, AnImpossibleDayIsNamedAndAFileThatPostedNothingIsNotKept) {
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('1', '1001', 'Иванов', 0)");
  CentreFile("day_opl.dbf", {{"ls", 'C', 10}, {"summa", 'N', 12, 2}, {"date", 'C', 10}},
             {{"1001", "5", "05.03.2025"}, {"1001", "4", "31.02.2025"}});
  EXPECT_EQ(Job("43", {"day_opl.dbf"}),
            "1Файл не загружен, оплаты не внесены: Запись 2: дата оплаты \"31.02.2025\" неверна: такого дня в "
            "календаре нет. Исправьте дату в файле");
  Payments("later_opl.dbf", {{"2002", "5", "05.03.2025"}});
  EXPECT_EQ(Job("43", {"later_opl.dbf"}),
            "1Файл не загружен: в нём нет оплат лицевых счетов этого месяца, пропущено записей: 1");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('2', '2002', 'Петров', 0)");
  EXPECT_EQ(Job("43", {"later_opl.dbf"}), "1Внесено оплат: 1 на сумму 5,00, пропущено записей: 0");
}

TEST_F(CashCentreJobs, FilesRefusedWholeWithNothingPosted) {
  Sql("insert into KART0325 (ID, KOD, NAME, SALDO) values ('1', '1001', 'Иванов', 0)");
  Payments("opl_pok.dbf", {{"1001", "1", "05.03.2025"}});
  Payments("pok/opl.dbf", {{"1001", "2", "05.03.2025"}});
  Payments("bad_opl.dbf", {{"1001", "3", "05.03.2025"}, {"1001", "", "05.03.2025"}});
  Payments("nodate_opl.dbf", {{"1001", "4", ""}});
  Readings("bad_pok.dbf", {{"1001", "", "05.03.2025", ""}});
  // A reading in exponent form, read by no load of the program: the number field's bytes written over.
  {
    const fs::path exp = Readings("exp_pok.dbf", {{"1001", "100", "05.03.2025", ""}});
    std::string bytes;
    {
      std::ifstream in(exp, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = bytes.find("     100.000");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 12, "         1e2");
    std::ofstream(exp, std::ios::binary | std::ios::trunc) << bytes;
  }
  CentreFile("fields_opl.dbf", {{"ls", 'C', 10}, {"sum", 'N', 10, 2}}, {{"1001", "5"}});
  std::ofstream(dir.Path() / "junk_opl.dbf") << "not a table";
  // Amounts and readings beyond the one bound, or a payment not above zero, in fields wide enough to hold them.
  CentreFile("huge_opl.dbf", {{"ls", 'C', 10}, {"summa", 'N', 20, 2}, {"date", 'D', 8}},
             {{"1001", "8", "05.03.2025"}, {"1001", "90000000000000.5", "05.03.2025"}});
  CentreFile("bound_opl.dbf", {{"ls", 'C', 10}, {"summa", 'N', 12, 2}, {"date", 'D', 8}},
             {{"1001", "100000000.00", "05.03.2025"}});
  Payments("minus_opl.dbf", {{"1001", "-5", "05.03.2025"}});
  CentreFile("huge_pok.dbf", {{"ls", 'C', 10}, {"pok", 'N', 20, 3}, {"date", 'D', 8}},
             {{"1001", "1000000000000000", "05.03.2025"}});
  // A sum field of a type that holds no number: a memo's block number "7", a text of letters and digits.
  CentreFile("memo_opl.dbf", {{"ls", 'C', 10}, {"summa", 'M', 10}, {"date", 'D', 8}}, {{"1001", "7", "05.03.2025"}});
  CentreFile("text_opl.dbf", {{"ls", 'C', 10}, {"summa", 'C', 10}, {"date", 'D', 8}}, {{"1001", "7", "05.03.2025"}});
  // A real day before the years a payment can be dated in.
  Payments("old_opl.dbf", {{"1001", "5", "05.12.1800"}});
  // A table cut off inside its second record: its header still counts two.
  const fs::path cut = Payments("cut_opl.dbf", {{"1001", "6", "05.03.2025"}, {"1001", "7", "05.03.2025"}});
  fs::resize_file(cut, fs::file_size(cut) - 12);
  // A table whose header counts one record while it holds two.
  {
    const fs::path under = Payments("under_opl.dbf", {{"1001", "6", "05.03.2025"}, {"1001", "200.25", "05.03.2025"}});
    std::fstream f(under, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    const char one[4] = {1, 0, 0, 0};
    f.write(one, 4);
  }
  struct Case {
    const char* file;
    const char* word;
  } cases[] = {
      {"opl_pok.dbf", "1Файл не загружен: в имени файла должно быть opl (оплаты) или pok (показания)"},
      {"bad_opl.dbf", "1Файл не загружен, оплаты не внесены: Запись 2: сумма не указана"},
      {"nodate_opl.dbf", "1Файл не загружен, оплаты не внесены: Запись 1: дата оплаты не указана"},
      {"bad_pok.dbf", "1Файл не загружен, показания не внесены: Запись 1: показания не указаны"},
      {"exp_pok.dbf", "1Файл не загружен, показания не внесены: Запись 1: показания \"1e2\" не читаются"},
      {"fields_opl.dbf", "1Файл не загружен, оплаты не внесены: в файле нет поля summa"},
      // Values are quoted as the file writes them, with every place its field's width gives.
      {"huge_opl.dbf", "1Файл не загружен, оплаты не внесены: Запись 2: сумма \"90000000000000.50\" больше "
                       "наибольшего допустимого 99 999 999,99"},
      {"bound_opl.dbf", "1Файл не загружен, оплаты не внесены: Запись 1: сумма \"100000000.00\" больше "
                        "наибольшего допустимого 99 999 999,99"},
      {"minus_opl.dbf", "1Файл не загружен, оплаты не внесены: Запись 1: сумма \"-5.000\" не больше нуля: оплата "
                        "должна быть больше нуля"},
      {"huge_pok.dbf", "1Файл не загружен, показания не внесены: Запись 1: показания \"1000000000000000.000\" больше "
                       "наибольшего допустимого 99 999 999,999"},
      {"memo_opl.dbf", "1Файл не загружен, оплаты не внесены: в файле поле summa не числового типа (тип M), а "
                       "должно быть числовым (N)"},
      {"text_opl.dbf", "1Файл не загружен, оплаты не внесены: в файле поле summa не числового типа (тип C), а "
                       "должно быть числовым (N)"},
      {"old_opl.dbf", "1Файл не загружен, оплаты не внесены: Запись 1: дата оплаты \"05.12.1800\" вне пределов: с "
                      "01.01.1990 по 31.12.2100"},
      // What the library found is for the log; the operator is told in words.
      {"junk_opl.dbf", "1Файл не загружен: Файл повреждён или это не таблица dBase: junk_opl.dbf"},
      {"cut_opl.dbf", "1Файл не загружен: Файл повреждён или это не таблица dBase: cut_opl.dbf"},
      {"under_opl.dbf", "1Файл не загружен: Файл повреждён или это не таблица dBase: under_opl.dbf"},
  };
  for (const Case& c : cases) EXPECT_EQ(Job("43", {c.file}), c.word) << c.file;
  EXPECT_EQ(One("select count(*) from plat0325"), "0");
  EXPECT_EQ(One("select count(*) from NEW_TABLE"), "0");
  EXPECT_EQ(One("select count(*) from loaded_files"), "0");
  // A cancelled dialog ends the job without a word; a folder's name does not decide what a file holds.
  EXPECT_EQ(Job("43", {""}), "");
  EXPECT_EQ(Job("43", {"pok/opl.dbf"}), "1Внесено оплат: 1 на сумму 2,00, пропущено записей: 0");
}

}  // namespace
}  // namespace tv::panels::test
