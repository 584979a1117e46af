// The violation analysis (job 21) and the controllers' tasks (job 22) from the individuals' menu on a
// month of two streets, in preview mode: the neighbours of a street are its selected houses, and apart its
// selected flats; the work file is read back through the workbook engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "memtable/rows.h"
#include "panel_fixture.h"
#include "program/document_output.h"
#include "support/long_text.h"
#include "work_file.h"

namespace tv::panels::test {
namespace {

constexpr auto T = FieldType::Text;
constexpr const char* kRising = "1,2,3,4,5,6,7,8,9,10,11,12,";
constexpr const char* kFalling = "12,11,10,9,8,7,6,5,4,3,2,1,";

class NeighbourDocuments : public PanelFixture {
 protected:
  NeighbourDocuments() {
    for (const char* name : {"otkl.xlsx", "zad.xlsx"})
      std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / name, dir.Path() / name);
    struct Account {
      const char *id, *name, *uli, *kod_ul;
      int domi, kvi;
      const char *udob, *k_chel, *vm_pri, *graf, *n_tel, *data_r;
      double saldo;
    };
    for (Account a : {
             // Лесная, houses: 1 has everything; 2 lacks the sewerage, the watering (per account) and the
             // bath (the best per resident).
             Account{"1", "Иванов И.И.", "Лесная", "1", 1, 0, "t1rt2ru10du20d", "3", "", kRising, "89001", "01.01.1970", 100},
             {"2", "Петров", "Лесная", "1", 2, 0, "t1ru11d", "4", "", kRising, "", "", 5000},
             // Лесная, flats: judged beside the flats only, so the houses' sewerage, watering and bath are
             // not asked of them; 3 lacks the shower and has two residents.
             {"3", "Сидоров", "Лесная", "1", 3, 5, "t1r", "2", "", kRising, "", "", 0},
             {"4", "Орлов", "Лесная", "1", 3, 6, "t1ru11d", "3", "д", kRising, "", "", 0},
             // Садовая: a metered house whose consumption falls and whose residents are not filled in; one
             // without any history.
             {"5", "Волков", "Садовая", "2", 1, 0, "t1r", "", "д", kFalling, "", "", 0},
             {"6", "Зайцев", "Садовая", "2", 2, 0, "t1r", "5", "д", "", "", "", 3000},
         })
      Sql("insert into KART0325 (ID, KOD, NAME, ADR, NPI, ULI, KOD_UL, DOMI, KVI, UDOB, K_CHEL, VM_PRI, GRAF, N_TEL, "
          "DATA_R, SALDO, UF) values ('" + std::string(a.id) + "', '10" + a.id + "', '" + a.name + "', '" + a.uli +
          " " + std::to_string(a.domi) + "-" + std::to_string(a.kvi) + "', 'Сосновка', '" + a.uli + "', '" + a.kod_ul +
          "', " + std::to_string(a.domi) + ", " + std::to_string(a.kvi) + ", '" + a.udob + "', '" + a.k_chel + "', '" +
          a.vm_pri + "', '" + a.graf + "', '" + a.n_tel + "', '" + a.data_r + "', " + std::to_string(a.saldo) +
          ", 'Физ. Лицо')");
    int id = 1;
    for (auto [kod, name, norm, tip] : {std::tuple{"10", "Ванна", "6.5", "1"}, {"11", "Душ", "4", "1"},
                                        {"20", "Полив", "3", "0"}, {"30", "Умывальник", "0.5", "1"}})
      Sql("insert into UDOB0325 (ID, KOD, NAME, NORM, TIP) values (" + std::to_string(id++) + ", '" + kod + "', '" +
          name + "', " + norm + ", '" + tip + "')");
    Sql("insert into KART_U0325 (ID, KOD_UD, KOIF) values ('2', '11', '1')");
    Sql("insert into KART_U0325 (ID, KOD_UD, KOIF) values ('2', '99', '2')");  // a norm the month lacks
    Sql("insert into COUNTS0325 (ID, VM_NOMER, VM_PLOMBA, VM_POKK, DATA_POKK, VM_DK) values ('2', 'N1', 'P1', '130', "
        "'25.02.2025', '01.01.2030')");
    tv::testing::Load(program.tables.vid_nachisMemTable, {{"ID", T}, {"NAME", T}},
                      {{"1", "Водоснабжение"}, {"2", "Водоотведение"}});
    tv::testing::Load(program.tables.lastMemTable, {{"PRED", T}}, {{"МУП Водоканал"}});
    program.g.rejimprint = 1;  // preview: the work files without a printer
  }

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  std::string HandOver(const std::string& item_down) {
    return Run("key Down\nkey Enter\nkey Right\nkey Down x" + item_down + "\nkey Enter\nwait idle\nmessages\n");
  }
  office::Worksheet& WorkFile() { return work_file_.Read(dir.Path()); }

 private:
  WorkFileReader work_file_;
};

TEST_F(NeighbourDocuments, ViolationAnalysisListsOnlyAccountsWithAGroundAndJudgesFlatsBesideFlats) {
  EXPECT_EQ(HandOver("14"), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(1, 1).Text(), "Анализ нарушений 01.03.2025г.");
  EXPECT_EQ(sheet.Cells(3, 6).Text(), "Текущие данные");
  const std::string service = "\n   Предполагается наличие услуги: ", amenity = "\n   Предполагается наличие удобства: ";
  const std::string consumption = "\n   Подозрение на несанкционированное потребление, рекомендуется произвести проверку";
  const std::string residents = "\n   Рекомендуется сверить соответствие числа проживающих";
  struct Listed {
    std::string kod, grounds;
    int lines;
  };
  const std::vector<Listed> listed = {
      {"102", service + "Водоотведение" + amenity + "Полив" + amenity + "Ванна", 3},
      {"103", amenity + "Душ" + residents, 2},
      {"105", consumption + residents, 2},
      {"106", consumption, 1},
  };
  for (size_t i = 0; i < listed.size(); ++i) {
    const int r = 5 + 2 * static_cast<int>(i);
    EXPECT_EQ(sheet.Cells(r, 1).Text(), listed[i].kod) << r;
    EXPECT_EQ(sheet.Cells(r + 1, 1).Text(), "Возможные нарушения: " + listed[i].grounds + ".") << r + 1;
    EXPECT_EQ(sheet.Cells(r + 1, 1).RowHeight(), 15 * (listed[i].lines + 1)) << r + 1;
  }
  EXPECT_EQ(sheet.Cells(13, 1).Text(), "") << "accounts 101 and 104 have no ground";
  // The data row: the residents with the services whose norms the month has; tall enough for both services.
  EXPECT_EQ(sheet.Cells(5, 6).Text(), "Кол-во проживающих 4\nДуш 1");
  EXPECT_EQ(sheet.Cells(5, 1).RowHeight(), 45);
  EXPECT_EQ(sheet.Cells(5, 4).Text(), "25.02.2025");
  EXPECT_EQ(sheet.Cells(5, 5).Text(), "130");
  EXPECT_EQ(sheet.Cells(5, 8).Text(), "5000,00");
  EXPECT_EQ(sheet.Cells(7, 4).Text(), "") << "no meter";
}

// Services whose norms have the book's long names wrap in the current data: the row grows by their further
// lines, so that nothing of the cell is left out of the print (the work file's reader checks the print).
TEST_F(NeighbourDocuments, ViolationAnalysisRowsHoldTheServicesLongNames) {
  Sql("update UDOB0325 set NAME = 'Водопровод, канализация, ванна' where KOD = '10'");
  Sql("update UDOB0325 set NAME = 'Водопровод, канализация, без ванны' where KOD = '11'");
  Sql("insert into KART_U0325 (ID, KOD_UD, KOIF) values ('2', '10', '1')");
  EXPECT_EQ(HandOver("14"), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(5, 1).Text(), "102");
  const std::string now = sheet.Cells(5, 6).Text();
  EXPECT_NE(now.find("\nВодопровод, канализация, ванна 1"), std::string::npos) << now;
  EXPECT_NE(now.find("\nВодопровод, канализация, без ванны 1"), std::string::npos) << now;
  // Each name on two lines of the merged columns beside the residents' line.
  EXPECT_GE(sheet.Cells(5, 1).RowHeight(), 75);
}

TEST_F(NeighbourDocuments, ControllerTasksWriteABlockPerAccountWithWhatToAsk) {
  EXPECT_EQ(HandOver("15"), "");
  office::Worksheet& sheet = WorkFile();
  auto text = [&](int r, int c) { return sheet.Cells(r, c).Text(); };
  EXPECT_EQ(text(1, 1), "Задания 01.03.2025г.");
  // 101: a holder with initials asks for the full name; the phone and birth date are on the card.
  EXPECT_EQ(text(3, 1), "Л/Счет: 101  Иванов И.И.");
  EXPECT_EQ(text(4, 1), "адрес Лесная 1-0");
  EXPECT_EQ(text(5, 1), "Ф.И.О. полностью:");
  EXPECT_EQ(text(6, 1), "Текущие данные");
  EXPECT_EQ(text(6, 6), "Необходимые данные");
  EXPECT_EQ(text(7, 3), "89001");
  EXPECT_EQ(text(8, 3), "01.01.1970");
  EXPECT_EQ(text(9, 4), "3");
  EXPECT_EQ(text(9, 6), "Кол-во проживающих:");
  EXPECT_EQ(text(11, 1), "Подпись абонента _________________________");
  // 102: what its neighbours have and it lacks, its meter, and the debt above 3000 acknowledged.
  EXPECT_EQ(text(13, 1), "Л/Счет: 102  Петров");
  EXPECT_EQ(text(15, 1), "Текущие данные");
  EXPECT_EQ(text(16, 1), "Кол-во проживающих:");
  EXPECT_EQ(text(17, 1), "Душ");
  EXPECT_EQ(text(17, 4), "1");
  EXPECT_EQ(text(19, 6), "Водоотведение");
  EXPECT_EQ(text(20, 6), "Полив");
  EXPECT_EQ(text(21, 6), "Ванна");
  EXPECT_EQ(text(22, 1), "Прибор учета");
  EXPECT_EQ(text(23, 7), "Срок до");
  EXPECT_EQ(text(24, 1), "N1");
  EXPECT_EQ(text(24, 3), "P1");
  EXPECT_EQ(text(24, 7), "01.01.2030");
  EXPECT_EQ(text(25, 1),
            "Уведомлен(а) о том, что моя задолженность перед МУП Водоканал на 01.03.2025г. составляет 5000,00.");
  EXPECT_EQ(text(27, 1), "Подпись абонента _________________________");
  EXPECT_EQ(text(29, 1), "Л/Счет: 103  Сидоров");
  // 106's balance of exactly 3000 is acknowledged by no one.
  for (int r = 29; r < 120; ++r) EXPECT_EQ(text(r, 1).find("составляет 3000,00"), std::string::npos) << r;
}

// Every text of a task at the length of its column: the holder and the address (150 letters), the supplier
// (200), the phone (31), the birth date, a reading and a verification date (11), the residents (5), the
// meter's number and seal (101), the norms' and the charge kinds' names (50) with a coefficient (10). Each
// wraps in its cell and grows its row: printed (the work file's page check), nothing clipped at a cell's
// border and nothing over a row above or beside.
TEST_F(NeighbourDocuments, ControllerTasksPrintTheLongestValuesWhole) {
  using tv::test::LongText;
  const std::string name = LongText("Константинопольская Александра Владимировна ", 150);
  const std::string address = LongText("Сосновка, ул. Заречная Набережная, д. 1, кв. 1, ", 150);
  const std::string supplier = LongText("Муниципальное унитарное предприятие Водоканал ", 200);
  const std::string number = LongText("ЗАВОДСКОЙ-НОМЕР-0123456789-", 101), seal = LongText("0123456789", 101);
  Sql("update KART0325 set NAME = '" + name + "', ADR = '" + address + "', N_TEL = '" +
      LongText("+7 (999) 123-45-67, 8 (3452) 12 ", 31) + "', DATA_R = '31.12.1999г', K_CHEL = '99999' where ID = '2'");
  Sql("update COUNTS0325 set VM_NOMER = '" + number + "', VM_PLOMBA = '" + seal +
      "', VM_POKK = '12345678901', VM_DK = '31.12.2030г' where ID = '2'");
  Sql("update KART_U0325 set KOIF = '1234567,89' where ID = '2' and KOD_UD = '11'");
  for (const char* kod : {"10", "11", "20"})
    Sql("update UDOB0325 set NAME = '" + LongText(std::string("Водопровод, канализация, ванна с душем (") + kod + ") ", 50) +
        "' where KOD = '" + kod + "'");
  tv::testing::Load(program.tables.vid_nachisMemTable, {{"ID", T}, {"NAME", T}},
                    {{"1", LongText("Холодное водоснабжение для нужд содержания имущества ", 50)},
                     {"2", LongText("Водоотведение сточных вод сверх норматива состава ", 50)}});
  tv::testing::Load(program.tables.lastMemTable, {{"PRED", FieldType::Text}}, {{supplier}});
  EXPECT_EQ(HandOver("15"), "");
  office::Worksheet& sheet = WorkFile();
  // A text may be broken into its printed lines: read again as one line, it is the text written.
  auto line = [&](int r, int c) {
    std::string text = sheet.Cells(r, c).Text();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
  };
  EXPECT_EQ(line(13, 1), "Л/Счет: 102  " + name);
  EXPECT_EQ(line(14, 1), "адрес " + address);
  EXPECT_EQ(line(16, 3), LongText("+7 (999) 123-45-67, 8 (3452) 12 ", 31));
  EXPECT_EQ(line(19, 6), LongText("Водоотведение сточных вод сверх норматива состава ", 50));
  EXPECT_EQ(line(25, 1), "Уведомлен(а) о том, что моя задолженность перед " + supplier +
                             " на 01.03.2025г. составляет 5000,00.");
}

TEST_F(NeighbourDocuments, ASelectionThatMatchesNothingOpensNoWorkbook) {
  Sql("update KART0325 set UF = 'Юр. Лицо'");
  const std::string nothing = "1По указанному фильтру лицевых счетов не найдено!\n";
  EXPECT_EQ(HandOver("14"), nothing);
  // The keyboard stays on the item: the tasks are the next one down.
  EXPECT_EQ(Run("get focus\n"), "focus=2107\n");
  EXPECT_EQ(Run("key Down\nkey Enter\nwait idle\nmessages\n"), nothing);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / program::kBufXls));
}

}  // namespace
}  // namespace tv::panels::test
