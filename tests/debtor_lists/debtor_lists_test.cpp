// The debtor lists (jobs 12 and 26) and the disconnection list (job 20) handed over from their panels on
// a month of nine accounts, in preview mode so that no printer is needed. The work file buf.xls is read
// back through the workbook engine and compared with what the month's own rows say.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/text_helpers.h"
#include "memtable/rows.h"
#include "panel_fixture.h"
#include "work_file.h"
#include "platform/os/workstation_format.h"
#include "program/document_output.h"
#include "support/long_text.h"

namespace tv::panels::test {
namespace {

// Open month March 2025. Individuals in Сосновка, Лесная, listed by house and flat (not by id); the
// histories hold twelve monthly values, the last six of them zero for "nothing consumed".
constexpr const char* kUsed = "1,2,3,4,5,6,7,8,9,10,11,12,";
constexpr const char* kNothing = "5,5,5,5,5,5,0,0,0,0,0,0,";
struct Account {
  const char* id;
  const char* kod;
  const char* name;
  double domi, kvi;
  double saldo, summa_op;
  const char* data_op;
  const char* graf;
  const char* uf;
  const char* uname;
  const char* unameall;
};
const Account kAccounts[] = {
    // exactly at the threshold: debtor, but not above 3000 for the disconnection list
    {"1", "1001", "Иванов Иван", 2, 1, 3000, 500, "10.03.2025", kUsed, "Физ. Лицо", "", ""},
    // nothing for six months, a meter, paid nine days before the month: the obstruction ground only
    {"2", "1002", "Петров Пётр", 1, 2, 5000, 1234.5, "20.02.2025", kNothing, "Физ. Лицо", "", ""},
    // nothing for six months, no meter, never paid: no consumption and the debt
    {"3", "1003", "Сидоров Семён", 1, 1, 5000, 0, "", kNothing, "Физ. Лицо", "", ""},
    // paid four months before: the debt
    {"4", "1004", "Кузнецов Карп", 3, 1, 5000, 100, "01.11.2024", kUsed, "Физ. Лицо", "", ""},
    // paid two months before: not on the disconnection list
    {"5", "1005", "Орлов Олег", 3, 2, 5000, 100, "01.01.2025", kUsed, "Физ. Лицо", "", ""},
    // no history and a payment date no calendar has: noted, counted as never paid, listed for the debt
    {"6", "1006", "Зайцев Захар", 4, 1, 4000, 100, "31.02.2025", "", "Физ. Лицо", "", ""},
    {"7", "1007", "Волков Вадим", 4, 2, 2999.99, 0, "", kNothing, "Физ. Лицо", "", ""},
    // legal entities, in table order: the full name stands in for an empty short name
    {"8", "2001", "Директор", 0, 0, 7000, 0, "", kUsed, "Юр. Лицо", "", "ООО Ромашка"},
    {"9", "2002", "Директор", 0, 0, 100, 0, "", kUsed, "Юр. Лицо", "ИП Петров", ""},
};

class DebtorLists : public PanelFixture {
 protected:
  DebtorLists() {
    for (const char* name : {"sdol.xlsx", "otkl.xlsx"})
      std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / name, dir.Path() / name);
    for (const Account& a : kAccounts) Insert("KART0325", a);
    Sql("insert into COUNTS0325 (ID, DATA_POKK, VM_POKK) values ('2', '25.02.2025', '130')");
    Sql("insert into COUNTS0325 (ID, DATA_POKK, VM_POKK) values ('2', '25.01.2025', '120')");
    auto accounts = program.db.PassTable.Open({"select * from KART0325", {}});
    program.tables.KartMemTable.LoadFrom(*accounts);
    accounts.reset();
    tv::testing::Load(program.tables.lastMemTable, {{"PRED", FieldType::Text}}, {{"МУП Водоканал"}});
    program.g.rejimprint = 1;  // preview: the work files without a printer
  }

  static std::string Number(double n) { return std::to_string(static_cast<int>(n)); }
  void Insert(const std::string& table, const Account& a) {
    Sql("insert into " + table +
        " (ID, KOD, NAME, ADR, N_TEL, DATA_R, SALDO, SUMMA_OP, DATA_OP, GRAF, UF, UNAME, "
        "UNAMEALL, NPI, ULI, DOMI, KORP, KVI, SOOD) values ('" +
        std::string(a.id) + "', '" + a.kod + "', '" + a.name + "', 'Сосновка, Лесная " + Number(a.domi) + "-" +
        Number(a.kvi) + "', '8900" + a.kod + "', '01.01.1970', " + std::to_string(a.saldo) + ", " +
        std::to_string(a.summa_op) + ", '" + a.data_op + "', '" + a.graf + "', '" + a.uf + "', '" + a.uname +
        "', '" + a.unameall + "', 'Сосновка', 'Лесная', " + Number(a.domi) + ", '', " + Number(a.kvi) + ", 'м" +
        a.id + "')");
  }
  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }

  office::Worksheet& WorkFile() { return work_file_.Read(dir.Path()); }

  // Runs a job from its panel: keys in, then waits for the worker.
  std::string HandOver(const std::string& keys) { return Run(keys + "wait idle\nmessages\n"); }

  static constexpr const char* kIndividualsMenu = "key Down\nkey Enter\nkey Right\n";
  static constexpr const char* kLegalMenu = "key Down x2\nkey Enter\nkey Right\n";

 private:
  WorkFileReader work_file_;
};

// One column of the rows the driver's sql prints (tab-separated).
std::vector<std::string> Column(const std::vector<std::string>& rows, size_t column) {
  std::vector<std::string> out;
  for (const std::string& row : rows) {
    size_t start = 0;
    for (size_t i = 0; i < column; ++i) start = row.find('\t', start) + 1;
    out.push_back(row.substr(start, row.find('\t', start) - start));
  }
  return out;
}

TEST_F(DebtorLists, IndividualsFromTheThresholdBoxInAddressOrderWithTheirTotal) {
  EXPECT_EQ(HandOver(std::string(kIndividualsMenu) + "key Down x4\nkey Enter\nkey Backspace\ntype 3000\nkey Enter\n"),
            "");
  const auto expected = Sql(
      "select kod, name, adr, n_tel, data_r, summa_op, data_op, sood from KART0325 where uf like 'Ф%' and "
      "saldo >= 3000 order by npi, uli, domi, korp, kvi");
  ASSERT_EQ(expected.size(), 6u);  // 1001 at 3000 exactly, not 1007 below it
  const double sum = std::stod(Sql("select sum(saldo) from KART0325 where uf like 'Ф%' and saldo >= 3000")[0]);

  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(preview.Shown(), std::vector<std::string>{dir.Path().string()});
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "МУП Водоканал");
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "Список должников за Март 2025");
  // The balances hold March's charges and payments: owed on the 1st of April.
  EXPECT_EQ(sheet.Cells(5, 5).Text(), "К оплате на\n01.04.25");
  const auto kods = Column(expected, 0);
  for (size_t i = 0; i < kods.size(); ++i) {
    const int r = static_cast<int>(i) + 7;
    const auto row = Column({expected[i]}, 1)[0];
    EXPECT_EQ(sheet.Cells(r, 2).Text(), row + "\nЛицевой счет: " + kods[i] + "\n" + Column({expected[i]}, 2)[0]) << r;
    EXPECT_EQ(sheet.Cells(r, 4).Text(), "8900" + kods[i] + "\n01.01.1970") << r;
    EXPECT_EQ(sheet.Cells(r, 6).Text(), Column({expected[i]}, 7)[0]) << r;
  }
  // The last payment rounded to roubles with its date; none: the cell stays empty.
  EXPECT_EQ(sheet.Cells(7, 3).Text(), "");                            // 1003, never paid
  EXPECT_EQ(sheet.Cells(8, 3).Text(), "1235 pуб. \n20.02.2025");      // 1002
  EXPECT_EQ(sheet.Cells(9, 5).Text(), "3000,00");                     // 1001
  EXPECT_EQ(sheet.Cells(13, 2).Text(), "Всего " + data::SumNumToFull(sum));
  EXPECT_TRUE(sheet.Cells(13, 2).MergeCells());
}

// A list titled with an older month lists that month's accounts and balances as February stored them,
// while the screen's accounts hold March's: other debtors, other sums, another total.
TEST_F(DebtorLists, AListOfAnOlderMonthShowsThatMonthsBalances) {
  const Account february[] = {
      {"1", "1001", "Иванов Иван", 2, 1, 3500, 500, "10.02.2025", kUsed, "Физ. Лицо", "", ""},
      {"2", "1002", "Петров Пётр", 1, 2, 1000, 0, "", kUsed, "Физ. Лицо", "", ""},
      {"4", "1004", "Кузнецов Карп", 3, 1, 4100.25, 100, "01.11.2024", kUsed, "Физ. Лицо", "", ""},
      {"8", "2001", "Директор", 0, 0, 3100, 0, "", kUsed, "Юр. Лицо", "", "ООО Ромашка"},
      {"9", "2002", "Директор", 0, 0, 5000.5, 0, "", kUsed, "Юр. Лицо", "ИП Петров", ""},
  };
  for (const Account& a : february) Insert("KART0225", a);
  struct Case {
    const char* panel;
    std::vector<std::string> rows;  // each listed account's holder line and balance
    double total;
  };
  const Case cases[] = {
      {kIndividuals, {"Иванов Иван\t3500,00", "Кузнецов Карп\t4100,25"}, 7600.25},
      {kLegal, {"ООО Ромашка\t3100,00", "ИП Петров\t5000,50"}, 8100.5},
  };
  for (const Case& c : cases) {
    // From the main menu, as after the login.
    program.g.focus = "1";
    program.form.Edit2.SetFocus();
    ASSERT_EQ(HandOver(std::string(c.panel) + "type 02.2025\nkey Right\nkey Down x4\nkey Enter\nkey Backspace\n"
                       "type 3000\nkey Enter\n"),
              "")
        << c.panel;
    office::Worksheet& sheet = WorkFile();
    EXPECT_EQ(sheet.Cells(3, 2).Text(), "Список должников за Февраль 2025") << c.panel;
    EXPECT_EQ(sheet.Cells(5, 5).Text(), "К оплате на\n01.03.25") << c.panel;
    // Each row's holder (its first line) and balance, then the total row.
    std::vector<std::string> rows;
    for (int r = 7; r < 7 + static_cast<int>(c.rows.size()); ++r) {
      const std::string holder = sheet.Cells(r, 2).Text();
      rows.push_back(holder.substr(0, holder.find('\n')) + "\t" + sheet.Cells(r, 5).Text());
    }
    EXPECT_EQ(rows, c.rows) << c.panel;
    EXPECT_EQ(sheet.Cells(7 + static_cast<int>(c.rows.size()), 2).Text(), "Всего " + data::SumNumToFull(c.total))
        << c.panel;
  }
}

TEST_F(DebtorLists, LegalEntitiesInTableOrderShowTheFullNameWhenTheShortOneIsEmpty) {
  EXPECT_EQ(HandOver(std::string(kLegalMenu) + "key Down x4\nkey Enter\nkey Backspace\ntype 3000\nkey Enter\n"), "");
  const auto expected = Sql("select kod, adr, saldo from KART0325 where uf like 'Ю%' and saldo >= 3000");
  ASSERT_EQ(expected.size(), 1u);
  office::Worksheet& sheet = WorkFile();
  const std::string holder = sheet.Cells(7, 2).Text();
  EXPECT_TRUE(holder.starts_with("ООО Ромашка\n")) << holder;
  EXPECT_TRUE(holder.ends_with(Column(expected, 1)[0])) << holder;
  EXPECT_EQ(sheet.Cells(7, 4).Text(), "89002001");
  EXPECT_EQ(sheet.Cells(7, 5).Text(), "7000,00");
  EXPECT_EQ(sheet.Cells(7, 6).Text(), "") << "no account mark for legal entities";
  EXPECT_EQ(sheet.Cells(8, 2).Text(), "Всего " + data::SumNumToFull(7000));
}

TEST_F(DebtorLists, NoDebtorAboveTheThresholdGivesTheFramedEmptyTableAndAZeroTotal) {
  EXPECT_EQ(HandOver(std::string(kLegalMenu) + "key Down x4\nkey Enter\nkey Backspace\ntype 100000\nkey Enter\n"), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(7, 2).Text(), "Всего " + data::SumNumToFull(0));
  EXPECT_TRUE(sheet.Cells(7, 2).MergeCells());
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "Список должников за Март 2025");
}

TEST_F(DebtorLists, AnEmptyThresholdIsToldAndMakesNoList) {
  EXPECT_EQ(HandOver(std::string(kLegalMenu) + "key Down x4\nkey Enter\nkey Backspace\nkey Enter\n"),
            "1Exception: std::invalid_argument\\rException.Message: Порог сальдо не число: \"\"\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / program::kBufXls));
  EXPECT_EQ(program.documents.Ap(), nullptr);
}

TEST_F(DebtorLists, DisconnectionListGivesEachAccountItsGrounds) {
  // A card left the screen's accounts on one account: the list reads the open month on its own.
  program.tables.KartMemTable.SetFilter("id='7'");
  program.tables.KartMemTable.SetFiltered(true);
  EXPECT_EQ(HandOver(std::string(kIndividualsMenu) + "key Down x13\nkey Enter\n"), "");
  const std::vector<std::string> listed = {"1003", "1002", "1004", "1006"};  // in address order
  const auto expected = Sql(
      "select kod, name, adr, data_op, summa_op, saldo from KART0325 where kod in ('1002', '1003', '1004', '1006') "
      "order by npi, uli, domi, korp, kvi");
  ASSERT_EQ(Column(expected, 0), listed);

  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(1, 1).Text(), "Список на отключение 01.03.2025г.");
  const std::string law =
      "Федеральный закон от 07.12.2011 N 416-ФЗ (ред. от 11.06.2021) \"О водоснабжении и водоотведении\" Статья 21 п.3";
  const std::string obstruction =
      "\n   воспрепятствования абонентом допуску к узлам учета для осмотра, контроля, снятия показаний средств измерений";
  const std::string debt = "\n   наличия у абонента задолженности за два расчетных периода и более";
  const std::string no_use = "\n   нет потребления";
  const std::vector<std::string> grounds = {law + debt + no_use + ".", law + obstruction + ".", law + debt + ".",
                                            law + debt + "."};
  for (size_t i = 0; i < listed.size(); ++i) {
    const int r = 5 + 2 * static_cast<int>(i);
    EXPECT_EQ(sheet.Cells(r, 1).Text(), listed[i]) << r;
    EXPECT_EQ(sheet.Cells(r, 2).Text(), Column({expected[i]}, 1)[0]) << r;
    EXPECT_EQ(sheet.Cells(r, 3).Text(), Column({expected[i]}, 2)[0]) << r;
    EXPECT_EQ(sheet.Cells(r, 6).Text(), Column({expected[i]}, 3)[0]) << r;
    EXPECT_EQ(sheet.Cells(r, 8).Text(), os::FormatFloat("0.00", std::stod(Column({expected[i]}, 5)[0]))) << r;
    EXPECT_EQ(sheet.Cells(r + 1, 1).Text(), grounds[i]) << r + 1;
    EXPECT_TRUE(sheet.Cells(r + 1, 8).MergeCells()) << r + 1;
  }
  // The meter's first row gives the last reading; the account without a meter has none.
  EXPECT_EQ(sheet.Cells(7, 4).Text(), "25.02.2025");
  EXPECT_EQ(sheet.Cells(7, 5).Text(), "130");
  EXPECT_EQ(sheet.Cells(5, 4).Text(), "");
  EXPECT_EQ(sheet.Cells(13, 1).Text(), "") << "nothing below the last account";
  EXPECT_EQ(sheet.Cells(6, 1).RowHeight(), 45);
  EXPECT_EQ(sheet.Cells(8, 1).RowHeight(), 30);

  // The account that could not be read is told, and the screen's own table kept its filter.
  const auto memo = program.loop.Invoke([this] { return program.form.Memo1.Lines(); });
  EXPECT_EQ(memo, (std::vector<std::string>{"Лицевой счет 1006: нет истории потребления за шесть месяцев",
                                            "Лицевой счет 1006: дата оплаты \"31.02.2025\" не читается, принята "
                                            "01.01.2001"}));
  EXPECT_EQ(program.tables.KartMemTable.Filter(), "id='7'");
  EXPECT_TRUE(program.tables.KartMemTable.Filtered());
}

// A holder and an address at the 150 letters of their columns wrap between words and grow their row:
// printed (the work file's page check), no line is struck through by a border or lost.
TEST_F(DebtorLists, DisconnectionListPrintsTheLongestHolderAndAddressWhole) {
  const std::string name = tv::test::LongText("Константинопольская Александра Владимировна ", 150);
  const std::string address = tv::test::LongText("Сосновка, Лесная-Заречная-Набережная 1-1 ", 150);
  Sql("update KART0325 set NAME = '" + name + "', ADR = '" + address + "' where ID = '4'");
  EXPECT_EQ(HandOver(std::string(kIndividualsMenu) + "key Down x13\nkey Enter\n"), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(9, 2).Text(), name);
  EXPECT_EQ(sheet.Cells(9, 3).Text(), address);
}

TEST_F(DebtorLists, DisconnectionListForASelectionThatMatchesNothingOpensNoWorkbook) {
  EXPECT_EQ(HandOver(std::string("key Down\nkey Enter\nkey Down x3\ntype Нет такого\nkey Right\nkey Down x13\n"
                                 "key Enter\n")),
            "1По указанному фильтру лицевых счетов не найдено!\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / program::kBufXls));
  EXPECT_EQ(program.documents.Ap(), nullptr);
}

}  // namespace
}  // namespace tv::panels::test
