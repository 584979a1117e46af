// The walk-around sheets (jobs 1 and 24), the verification deadlines (job 4, from both menus) and the
// amenities list (job 17) handed over from their panels on a month of ten accounts, in preview mode so that
// no printer is needed. The work file buf.xls is read back through the workbook engine and its cells are
// compared with what SQL says of the month's rows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "memtable/rows.h"
#include "panel_fixture.h"
#include "work_file.h"
#include "platform/os/workstation_format.h"
#include "program/document_output.h"
#include "support/long_text.h"
#include "support/temp_dir.h"

namespace tv::panels::test {
namespace {

// Open month March 2025. Individuals 1-3 in Сосновка (1: services with a norm code no norm has, an expired
// and a valid meter; 2: no house, no services, two meters due in April; 3: billed by norm, no meter),
// 4 in Берёзовка; legal entities 8 (three meters), 9 (one), 10 (none, alone in Ивановка).
struct Account {
  const char* id;
  const char* kod;
  const char* name;
  const char* uf;
  const char* uname;
  const char* unameall;
  const char* np;
  const char* npi;
  const char* uli;
  const char* dom;
  const char* korp;
  const char* kv;
  double domi, kvi;
  const char* n_tel;
  const char* k_chel;
  const char* vm_pri;
  double saldo, summa_op;
  const char* data_op;
};
const Account kAccounts[] = {
    {"1", "1001", "Иванов Иван", "Физ. Лицо", "", "", "1", "Сосновка", "Лесная", "2", "", "1", 2, 1, "89001", "3", "д",
     500, 300, "10.03.2025"},
    {"2", "1002", "Петров Пётр", "Физ. Лицо", "", "", "1", "Сосновка", "Лесная", "", "", "", 0, 0, "", "2", "д", -20, 0,
     ""},
    {"3", "1003", "Сидоров Семён", "Физ. Лицо", "", "", "1", "Сосновка", "Мира", "5", "а", "7", 5, 7, "89003", "1", "",
     0, 150.5, "01.03.2025"},
    {"4", "1004", "Орлов Олег", "Физ. Лицо", "", "", "2", "Берёзовка", "Лесная", "1", "", "", 1, 0, "", "4", "", 80, 0,
     ""},
    {"8", "2001", "Директор", "Юр. Лицо", "", "ООО Ромашка", "1", "Сосновка", "Лесная", "10", "", "", 10, 0, "", "", "",
     7000, 0, ""},
    {"9", "2002", "Директор", "Юр. Лицо", "ИП Петров", "", "1", "Сосновка", "Мира", "1", "", "", 1, 0, "", "", "", 100,
     0, ""},
    {"10", "2003", "Директор", "Юр. Лицо", "АО Север", "", "3", "Ивановка", "Садовая", "1", "", "", 1, 0, "", "", "", 5,
     0, ""},
};

struct Meter {
  const char* id;
  const char* seal;
  const char* due;
  const char* reading;
  const char* read_on;
};
const Meter kMeters[] = {
    {"1", "С1", "01.01.2025", "100", "20.12.2024"},  // expired
    {"1", "С2", "15.04.2025", "200", "25.02.2025"},
    {"2", "П1", "01.04.2025", "11", "24.02.2025"},
    {"2", "П2", "30.04.2025", "22", "24.02.2025"},
    {"4", "О1", "20.04.2025", "5", "01.02.2025"},
    {"8", "Л1", "01.01.2030", "1000", "01.03.2025"},
    {"8", "Л2", "10.04.2025", "2000", "01.03.2025"},
    {"8", "Л3", "11.04.2025", "3000", "01.03.2025"},
    {"9", "Л4", "01.01.2030", "4000", "01.03.2025"},
};

class WalkAroundSheets : public PanelFixture {
 protected:
  WalkAroundSheets() {
    for (const char* name : {"ok.xlsx", "ol.xlsx", "srok.xlsx", "sudob.xlsx"})
      std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / name, dir.Path() / name);
    for (const Account& a : kAccounts)
      Sql(std::string("insert into KART0325 (ID, KOD, NAME, UF, UNAME, UNAMEALL, NP, NPI, ULI, DOM, KORP, KV, DOMI, "
                      "KVI, N_TEL, K_CHEL, VM_PRI, SALDO, SUMMA_OP, DATA_OP, ADR) values ('") +
          a.id + "', '" + a.kod + "', '" + a.name + "', '" + a.uf + "', '" + a.uname + "', '" + a.unameall + "', '" +
          a.np + "', '" + a.npi + "', '" + a.uli + "', '" + a.dom + "', '" + a.korp + "', '" + a.kv + "', " +
          std::to_string(a.domi) + ", " + std::to_string(a.kvi) + ", '" + a.n_tel + "', '" + a.k_chel + "', '" +
          a.vm_pri + "', " + std::to_string(a.saldo) + ", " + std::to_string(a.summa_op) + ", '" + a.data_op + "', '" +
          a.npi + ", " + a.uli + " " + a.dom + "')");
    for (const Meter& m : kMeters)
      Sql(std::string("insert into COUNTS0325 (ID, VM_PLOMBA, VM_DK, VM_POKK, DATA_POKK) values ('") + m.id + "', '" +
          m.seal + "', '" + m.due + "', '" + m.reading + "', '" + m.read_on + "')");
    // Norm 9 of account 1 is in no norm row; norm 2 has no tariff; kind 2's norm 3 has no service.
    for (const char* row : {"1, '1', '1', '1', 'Водопровод', 5.1", "2, '2', '1', '7', 'Полив', 0.2",
                            "3, '3', '2', '2', 'Канализация', 5.1"})
      Sql(std::string("insert into UDOB0325 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM) values (") + row + ")");
    Sql("insert into TARIF0325 (ID, KOD, TARIF) values (1, '1', 45.5)");
    Sql("insert into TARIF0325 (ID, KOD, TARIF) values (2, '2', 30)");
    for (const char* row : {"'1', '1', '1'", "'1', '2', '0.5'", "'1', '9', '1'", "'3', '1', '1'", "'4', '1', '2'"})
      Sql(std::string("insert into KART_U0325 (ID, KOD_UD, KOIF) values (") + row + ")");
    for (const char* row : {"'1', 120.5, '1'", "'1', 30, '2'", "'3', 44, '1'"})
      Sql(std::string("insert into NACH0325 (ID, SUMMA, PR_NACH) values (") + row + ")");
    for (const char* row : {"'1', 300, '1'", "'1', -50, '2'", "'2', -20, '1'", "'3', 100, '1'", "'4', 999, '1'"})
      Sql(std::string("insert into SALDO0325 (ID, SUMMA, PR_NACH) values (") + row + ")");

    tv::testing::Load(program.tables.lastMemTable, {{"PRED", FieldType::Text}}, {{"МУП Водоканал"}});
    tv::testing::Load(program.tables.vid_nachisMemTable, {{"ID", FieldType::Float}, {"NAME", FieldType::Text}},
                      {{1.0, "Холодное водоснабжение"}, {2.0, "Водоотведение"}, {3.0, "Подвоз воды"}});
    program.g.polzovatel = "Петрова А. С.";
    program.g.polzovateld = "Бухгалтер";
    program.g.rejimprint = 1;  // preview: the work files without a printer
  }

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }

  office::Worksheet& WorkFile() { return work_file_.Read(dir.Path()); }

  // Runs a job from its panel: keys in, then waits for the worker; returns the messages shown.
  std::string HandOver(const std::string& keys) { return Run(keys + "wait idle\nmessages\n"); }

  // From a document menu back to the main menu's first item, where Individuals and Legal start.
  void BackToMainMenu() { EXPECT_EQ(Run("key Esc\nkey Up\n"), ""); }

  void ExpectNoDocument() {
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / program::kBufXls));
    EXPECT_EQ(program.documents.Ap(), nullptr);
  }

  // The individuals' panel with its settlement typed, then the menu item `down` steps below the first.
  static std::string Individuals(const std::string& settlement, int down) {
    return "key Down\nkey Enter\n" + (settlement.empty() ? "" : "key Down x3\ntype " + settlement + "\n") +
           "key Right\n" + (down ? "key Down x" + std::to_string(down) + "\n" : "") + "key Enter\n";
  }
  static std::string Legal(const std::string& settlement, int down) {
    return "key Down x2\nkey Enter\n" + (settlement.empty() ? "" : "key Down x2\ntype " + settlement + "\n") +
           "key Right\nkey Down x" + std::to_string(down) + "\nkey Enter\n";
  }
  static constexpr int kWalkAround = 1, kVerifications = 5, kAmenities = 10;  // individuals' menu
  static constexpr int kLegalVerifications = 5, kLegalWalkAround = 6;

 private:
  WorkFileReader work_file_;
};

std::vector<std::string> Split(const std::string& row) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t tab; (tab = row.find('\t', start)) != std::string::npos; start = tab + 1)
    out.push_back(row.substr(start, tab - start));
  out.push_back(row.substr(start));
  return out;
}

std::string Money(const std::string& sql_number) {
  return os::FormatFloat("0.00", sql_number.empty() ? 0 : std::stod(sql_number));
}

TEST_F(WalkAroundSheets, IndividualsSheetHoldsEachSelectedAccountAsTheMonthsRowsSayIt) {
  // A card left the screen's meters on one account and its accounts filtered: the sheet reads the month.
  program.tables.KartMemTable.SetFilter("id='9'");
  program.tables.KartMemTable.SetFiltered(true);
  EXPECT_EQ(HandOver(Individuals("Сосновка", kWalkAround)), "");

  const auto accounts = Sql(
      "select k.kod, k.name, k.k_chel, k.npi, k.uli, k.dom, k.korp, k.kv, k.n_tel, k.saldo, "
      "(select coalesce(sum(n.summa), 0) from NACH0325 n where n.id = k.id), k.summa_op, k.data_op, k.id "
      "from KART0325 k where k.uf like 'Ф%' and k.npi = 'Сосновка' order by k.npi, k.uli, k.domi, k.korp, k.kvi");
  ASSERT_EQ(accounts.size(), 3u);
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(1, 1).Text(), "Обходной лист за Март 2025");
  EXPECT_EQ(sheet.Cells(3, 1).Text(), "Фильтр: Сосновка      ");
  EXPECT_EQ(sheet.PrintTitleRows(), "$4:$5");
  for (size_t i = 0; i < accounts.size(); ++i) {
    const auto a = Split(accounts[i]);
    const int r = 6 + static_cast<int>(i);
    SCOPED_TRACE("account " + a[0]);
    EXPECT_EQ(sheet.Cells(r, 1).Text(), a[0]);
    // Services in their table order; a code no norm has is printed as the code.
    std::string services;
    for (const std::string& s : Sql("select coalesce(d.name, u.kod_ud), u.koif from KART_U0325 u left join UDOB0325 d "
                                    "on d.kod = u.kod_ud where u.id = '" + a[13] + "'")) {
      const auto parts = Split(s);
      services += (services.empty() ? "\n" : ", ") + parts[0] + " " + parts[1];
    }
    EXPECT_EQ(sheet.Cells(r, 2).Text(), a[1] + "\nПроживают " + a[2] + " чел." + services);
    std::string address = a[3] + ",\n" + a[4];
    if (!a[5].empty()) address += " д. " + a[5];
    if (!a[6].empty()) address += " корп. " + a[6];
    if (!a[7].empty()) address += " кв. " + a[7];
    if (!a[8].empty()) address += "\nТел. " + a[8];
    EXPECT_EQ(sheet.Cells(r, 3).Text(), address);
    EXPECT_EQ(sheet.Cells(r, 4).Text(), os::FormatFloat("0.00", std::stod(a[9]) - std::stod(a[10])));
    EXPECT_EQ(sheet.Cells(r, 5).Text(), Money(a[10]));
    EXPECT_EQ(sheet.Cells(r, 6).Text(), Money(a[9]));
    // Readings of the meters still verified on the first day of the month, in the meters' table order.
    std::string readings;
    for (const std::string& m : Sql("select vm_pokk, data_pokk from COUNTS0325 where id = '" + a[13] +
                                    "' and cast(vm_dk as date) >= date '2025-03-01'")) {
      const auto parts = Split(m);
      readings += (readings.empty() ? "" : "\n") + parts[0] + "\n" + parts[1];
    }
    EXPECT_EQ(sheet.Cells(r, 7).Text(), readings + " ");
    EXPECT_EQ(sheet.Cells(r, 8).Text(), "");
    EXPECT_EQ(sheet.Cells(r, 9).Text(), Money(a[11]) + "\n" + a[12]);
    EXPECT_EQ(sheet.Cells(r, 10).Text(), "");
  }
  // The cases the query above leaves implicit, spelt out.
  EXPECT_EQ(sheet.Cells(6, 2).Text(), "Петров Пётр\nПроживают 2 чел.") << "no services, no trailing line feed";
  EXPECT_EQ(sheet.Cells(6, 3).Text(), "Сосновка,\nЛесная") << "no house, building, flat or phone";
  EXPECT_EQ(sheet.Cells(7, 2).Text(), "Иванов Иван\nПроживают 3 чел.\nВодопровод 1, Полив 0.5, 9 1");
  EXPECT_EQ(sheet.Cells(7, 7).Text(), "200\n25.02.2025 ") << "the expired meter is left out";
  EXPECT_EQ(sheet.Cells(8, 7).Text(), " ") << "no meter";
  // Each row as tall as its most lines (three for Иванов's holder cell) after the round trip.
  EXPECT_GE(sheet.Cells(7, 1).RowHeight(), 3 * 12.75);
  EXPECT_EQ(sheet.Cells(7, 4).Text(), "349,50");
  EXPECT_EQ(sheet.Cells(9, 1).Text(), "Всего абонентов 3.");
  EXPECT_TRUE(sheet.Cells(9, 1).MergeCells());
  EXPECT_EQ(sheet.Cells(10, 1).Text(), "");

  EXPECT_EQ(program.tables.KartMemTable.Filter(), "id='9'");
  EXPECT_TRUE(program.tables.KartMemTable.Filtered());
}

TEST_F(WalkAroundSheets, IndividualsSheetWithoutARoundOrWithoutAccountsIsToldAndMadeNot) {
  struct Case {
    const char* what;
    std::string keys, message;
  };
  const Case cases[] = {
      {"only the residents' count", "key Down\nkey Enter\nkey Down x8\ntype 3\nkey Right\nkey Down\nkey Enter\n",
       "1Необходимо указать фильтр!\n"},
      {"no field at all", Individuals("", kWalkAround), "1Необходимо указать фильтр!\n"},
      {"a settlement without accounts", Individuals("Нет такого", kWalkAround),
       "1По указанному фильтру лицевых счетов не найдено!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HandOver(c.keys), c.message);
    ExpectNoDocument();
    BackToMainMenu();
  }
}

TEST_F(WalkAroundSheets, LegalSheetGivesEachMeterALineUnderItsHoldersMergedCells) {
  // The screen's meters as an open card leaves them: one account's only.
  tv::testing::Load(program.tables.countsMemTable, {{"ID", FieldType::Text}, {"VM_PLOMBA", FieldType::Text}},
                    {{"9", "Л4"}});
  EXPECT_EQ(HandOver(Legal("", kLegalWalkAround)), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "МУП Водоканал");
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "Обходной лист за Март 2025");

  // Holders with meters in address order, each meter in the meters' table order.
  const auto meters = Sql(
      "select k.id, k.saldo, c.vm_plomba, c.vm_dk, c.vm_pokk from KART0325 k join COUNTS0325 c on c.id = k.id "
      "where k.uf like 'Ю%' order by k.npi, k.uli, k.domi, k.korp, k.kvi");
  ASSERT_EQ(meters.size(), 4u);
  const std::vector<std::string> holders = {"ООО Ромашка", "", "", "ИП Петров"};
  for (size_t i = 0; i < meters.size(); ++i) {
    const auto m = Split(meters[i]);
    const int r = 6 + static_cast<int>(i);
    SCOPED_TRACE(r);
    EXPECT_EQ(sheet.Cells(r, 2).Text(), holders[i]);
    EXPECT_EQ(sheet.Cells(r, 3).Text(), holders[i].empty() ? "" : Money(m[1]));
    EXPECT_EQ(sheet.Cells(r, 4).Text(), m[2]);
    EXPECT_EQ(sheet.Cells(r, 5).Text(), m[3]);
    EXPECT_EQ(sheet.Cells(r, 6).Text(), m[4]);
  }
  const auto& merged = sheet.MergedAreas();
  auto is_merged = [&](const char* address) {
    for (const auto& m : merged)
      if (office::RangeName(m) == address) return true;
    return false;
  };
  for (const char* area : {"B6:B8", "C6:C8", "H6:H8", "I6:I8"}) EXPECT_TRUE(is_merged(area)) << area;
  EXPECT_FALSE(sheet.Cells(9, 2).MergeCells()) << "one meter: nothing to merge";
  EXPECT_EQ(sheet.Cells(10, 2).Text(), "") << "АО Север has no meter";
}

TEST_F(WalkAroundSheets, LegalSheetWithoutAMeterHasItsHeadingsOnly) {
  EXPECT_EQ(HandOver(Legal("Ивановка", kLegalWalkAround)), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "Обходной лист за Март 2025");
  EXPECT_EQ(sheet.Cells(6, 2).Text(), "");
  EXPECT_EQ(sheet.Cells(6, 4).Text(), "");
}

TEST_F(WalkAroundSheets, VerificationDeadlinesListEachAccountOnceWithItsFirstMeterDueNextMonth) {
  SelectMonth("k0225");  // an older month on the screen: the list is of the month after the open one
  EXPECT_EQ(HandOver(Individuals("Сосновка", kVerifications)), "");
  const auto due = Sql(
      "select k.name, k.adr, c.vm_plomba, c.vm_dk, c.vm_pokk from KART0325 k join COUNTS0325 c on c.id = k.id "
      "where k.uf like 'Ф%' and k.npi = 'Сосновка' and c.vm_dk like '%.04.2025' and not exists (select 1 from "
      "COUNTS0325 e where e.id = c.id and e.vm_dk like '%.04.2025' and e.rdb$db_key < c.rdb$db_key) "
      "order by k.npi, k.uli, k.domi, k.korp, k.kvi");
  ASSERT_EQ(due.size(), 2u);
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "МУП Водоканал");
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "Сроки поверок истекших за Апрель 2025");
  for (size_t i = 0; i < due.size(); ++i) {
    const auto d = Split(due[i]);
    const int r = 6 + static_cast<int>(i);
    EXPECT_EQ(sheet.Cells(r, 2).Text(), d[0] + "\n" + d[1]) << r;
    EXPECT_EQ(sheet.Cells(r, 3).Text(), d[2]) << r;
    EXPECT_EQ(sheet.Cells(r, 4).Text(), d[3]) << r;
    EXPECT_EQ(sheet.Cells(r, 5).Text(), d[4]) << r;
  }
  EXPECT_EQ(sheet.Cells(6, 3).Text(), "П1") << "two meters due: the first";
  EXPECT_EQ(sheet.Cells(8, 2).Text(), "") << "Орлов's meter is due, but he is not selected";
  EXPECT_EQ(SelectedMonth(), "k0225") << "the screen keeps its month";
}

TEST_F(WalkAroundSheets, VerificationDeadlinesFromTheLegalMenuListLegalEntities) {
  EXPECT_EQ(HandOver(Legal("", kLegalVerifications)), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(6, 2).Text(), "ООО Ромашка\nСосновка, Лесная 10");
  EXPECT_EQ(sheet.Cells(6, 3).Text(), "Л2");
  EXPECT_EQ(sheet.Cells(6, 4).Text(), "10.04.2025");
  EXPECT_EQ(sheet.Cells(6, 5).Text(), "2000");
  EXPECT_EQ(sheet.Cells(7, 2).Text(), "");
}

TEST_F(WalkAroundSheets, VerificationDeadlinesWithoutADueMeterInTheSelectionOrAtAll) {
  // Meters are due, none of the selection's: the headings alone.
  EXPECT_EQ(HandOver(Individuals("Ивановка", kVerifications)), "");
  EXPECT_EQ(WorkFile().Cells(6, 2).Text(), "");
  std::filesystem::remove(dir.Path() / program::kBufXls);

  Sql("update COUNTS0325 set VM_DK = '01.01.2030'");
  BackToMainMenu();
  EXPECT_EQ(HandOver(Individuals("", kVerifications)),
            "1Сроки поверок истекших за Апрель 2025 не найдены!\n");
  ExpectNoDocument();
}

TEST_F(WalkAroundSheets, AmenitiesListCountsTheSelectionsServicesByNormAndByMeter) {
  EXPECT_EQ(HandOver(Individuals("Сосновка", kAmenities)), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "Список удобств за Март 2025");
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "Фильтр: Сосновка    ");

  const std::string selected = "select id from KART0325 where uf like 'Ф%' and npi = 'Сосновка'";
  auto balance = [&](const char* kind, const char* sign) {
    return Money(Sql("select abs(sum(summa)) from SALDO0325 where pr_nach = '" + std::string(kind) + "' and summa " +
                     sign + " 0 and id in (" + selected + ")")[0]);
  };
  EXPECT_EQ(sheet.Cells(4, 2).Text(), "Холодное водоснабжение. Дебиторская задолженность " + balance("1", ">") +
                                          ". Кредиторская задолженность " + balance("1", "<="));
  EXPECT_EQ(sheet.Cells(5, 5).Text(), "По норме потребления");
  EXPECT_EQ(sheet.Cells(6, 10).Text(), "К. чел.");

  // Per norm: coefficients, services and residents of the accounts billed by norm, then of the others.
  auto counts = [&](const char* norm, const char* meter) {
    return Split(Sql("select coalesce(sum(cast(u.koif as double precision)), 0), count(*), "
                     "coalesce(sum(cast(k.k_chel as integer)), 0) from KART_U0325 u join KART0325 k on k.id = u.id "
                     "where u.kod_ud = '" + std::string(norm) + "' and k.id in (" + selected + ") and k.vm_pri " +
                     meter)[0]);
  };
  struct Row {
    int r;
    const char* norm;
    const char* name;
    const char* tariff;
    const char* volume;
  };
  for (const Row& row : {Row{7, "1", "Водопровод", "45,50", "5,10"}, Row{8, "2", "Полив", "", "0,20"}}) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(sheet.Cells(row.r, 2).Text(), row.name);
    EXPECT_EQ(sheet.Cells(row.r, 3).Text(), row.tariff);
    EXPECT_EQ(sheet.Cells(row.r, 4).Text(), row.volume);
    const auto by_norm = counts(row.norm, "= ''");
    const auto by_meter = counts(row.norm, "<> ''");
    EXPECT_EQ(sheet.Cells(row.r, 5).Text(), Money(by_norm[0]));
    EXPECT_EQ(sheet.Cells(row.r, 6).Text(), by_norm[1]);
    EXPECT_EQ(sheet.Cells(row.r, 7).Text(), by_norm[2]);
    EXPECT_EQ(sheet.Cells(row.r, 8).Text(), Money(by_meter[0]));
    EXPECT_EQ(sheet.Cells(row.r, 9).Text(), by_meter[1]);
    EXPECT_EQ(sheet.Cells(row.r, 10).Text(), by_meter[2]);
  }
  EXPECT_EQ(sheet.Cells(8, 5).Text(), "0,00") << "every account of Полив has a meter";
  // Водоотведение has a credit balance and no norm with services: its title and headings only. Подвоз воды
  // has no balance: its row stays empty, and the signature follows it.
  EXPECT_EQ(sheet.Cells(9, 2).Text(), "Водоотведение. Дебиторская задолженность 0,00. Кредиторская задолженность " +
                                          balance("2", "<="));
  EXPECT_EQ(sheet.Cells(10, 2).Text(), "Наименование");
  EXPECT_EQ(sheet.Cells(12, 2).Text(), "");
  EXPECT_EQ(sheet.Cells(13, 2).Text(),
            "Бухгалтер ______________ Петрова А. С. " + os::FormatShortDate(os::Today()));
}

// Norm names at the 50 letters of their column wrap between words and grow their rows: printed (the work
// file's page check), no line runs over the next row, the next kind's heading or the signature.
TEST_F(WalkAroundSheets, AmenitiesListPrintsNormNamesWholeAtTheirColumnsLength) {
  const std::string water = tv::test::LongText("Водопровод и канализация с ванной ", 50);
  const std::string garden = tv::test::LongText("Полив приусадебного участка ", 48);
  Sql("update UDOB0325 set NAME = '" + water + "' where KOD = '1'");
  Sql("update UDOB0325 set NAME = '" + garden + "' where KOD = '2'");
  EXPECT_EQ(HandOver(Individuals("Сосновка", kAmenities)), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(7, 2).Text(), water);
  EXPECT_EQ(sheet.Cells(8, 2).Text(), garden);
}

}  // namespace
}  // namespace tv::panels::test
