// The lists of data, payment and charge errors (jobs 30, 31 and 32) run from the service menu on a month
// built to hold each kind of finding, in preview mode so that no printer is needed. The work file is read
// back through the workbook engine and every line compared with what an SQL query of the month finds.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "work_file.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "program/document_output.h"
#include "worker/documents/data_errors.h"
#include "support/temp_dir.h"

namespace tv::panels::test {
namespace {

// From the main menu into the service menu, then down to an item and Enter.
std::string ServiceItem(int down) { return "key Down x3\nkey Enter\nkey Down x" + std::to_string(down) + "\nkey Enter\n"; }
const std::string kDataErrors = ServiceItem(4), kPaymentErrors = ServiceItem(5), kChargeErrors = ServiceItem(6);

class ErrorLists : public PanelFixture {
 protected:
  ErrorLists() {
    std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / "odan.xlsx", dir.Path() / "odan.xlsx");
    struct Account {
      const char *id, *name, *dom, *adr;
    };
    // 2 and 4 have no owner, 3 and 4 no house; 5-7 share an address; 4 and 8 have none, which is no sharing.
    for (Account a : {Account{"1", "Иванов", "5", "Лесная 5-1"}, {"2", "", "5", "Лесная 5-2"}, {"3", "Петров", "", "Лесная -3"},
                      {"4", "", "", ""}, {"5", "Сидоров", "7", "Лесная 7"}, {"6", "Орлов", "7", "Лесная 7"},
                      {"7", "Волков", "7", "Лесная 7"}, {"8", "Зайцев", "9", ""}})
      Sql("insert into KART0325 (ID, KOD, NAME, DOM, ADR) values ('" + std::string(a.id) + "', '10" + a.id + "', '" +
          a.name + "', '" + a.dom + "', '" + a.adr + "')");
    // Identity rows name their account by number; 999 is no account of the month.
    Sql("insert into fias (ID, INN, PASP, SNILS) values ('101', '123', '', '111')");
    Sql("insert into fias (ID, INN, PASP, SNILS) values ('105', '123', '', '')");
    Sql("insert into fias (ID, INN, PASP, SNILS) values ('106', '', '4509 1', '')");
    Sql("insert into fias (ID, INN, PASP, SNILS) values ('107', '', '4509 1', '')");
    Sql("insert into fias (ID, INN, PASP, SNILS) values ('999', '', '', '111')");
    Sql("insert into fias (ID, INN, PASP, SNILS) values ('102', '', '', '')");
    // Two meters of one number on one account are no finding; M2 on two accounts is.
    for (auto [id, number] : {std::pair{"1", "M1"}, {"1", "M1"}, {"2", "M2"}, {"3", "M2"}, {"5", ""}, {"6", ""}})
      Sql("insert into COUNTS0325 (ID, VM_NOMER) values ('" + std::string(id) + "', '" + number + "')");
    program.g.rejimprint = 1;  // preview: the work files without a printer
  }

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  std::string HandOver(const std::string& keys) { return Run(keys + "wait idle\nmessages\n"); }

  office::Worksheet& WorkFile() { return work_file_.Read(dir.Path()); }

  // The lines of the sheet from row 3 down to the first empty row: "B|C|E", a title as "B".
  std::vector<std::string> Lines(office::Worksheet& sheet) {
    std::vector<std::string> out;
    for (int r = 3; !sheet.Cells(r, 2).Text().empty(); ++r) {
      std::string line = sheet.Cells(r, 2).Text();
      if (sheet.Cells(r, 3).Text().empty()) {
        EXPECT_TRUE(sheet.Cells(r, 2).MergeCells()) << "a title spans the table, row " << r;
      } else {
        line += "|" + sheet.Cells(r, 3).Text() + "|" + sheet.Cells(r, 5).Text();
      }
      out.push_back(line);
    }
    return out;
  }

  // A block as the sheet should show it: the title counting its lines, then the lines.
  static void Block(std::vector<std::string>& out, const std::string& what, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    out.push_back(std::to_string(lines.size()) + what);
    out.insert(out.end(), lines.begin(), lines.end());
  }

 private:
  WorkFileReader work_file_;
};

// "Л/С kod|Адрес: adr|value" for each row of "select kod, adr, value ..." (tab-separated rows).
std::vector<std::string> Expected(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const std::string& row : rows) {
    const size_t a = row.find('\t'), b = row.find('\t', a + 1);
    out.push_back("Л/С " + row.substr(0, a) + "|Адрес: " + row.substr(a + 1, b - a - 1) + "|" +
                  (b == std::string::npos ? "" : row.substr(b + 1)));
  }
  return out;
}

TEST_F(ErrorLists, DataErrorsListEachAccountOnceUnderATitleThatCountsItsLines) {
  EXPECT_EQ(HandOver(kDataErrors), "");
  std::vector<std::string> expected;
  Block(expected, " лицевых счетов имеют пустое значение Владелец.",
        Expected(Sql("select kod, adr, '' from KART0325 where trim(coalesce(name, '')) = ''")));
  Block(expected, " лицевых счетов имеют пустое значение дом.",
        Expected(Sql("select kod, adr, '' from KART0325 where trim(coalesce(dom, '')) = ''")));
  Block(expected, " лицевых счетов имеют одинаковые адреса.",
        Expected(Sql("select kod, adr, '' from KART0325 k where trim(adr) <> '' and exists "
                     "(select 1 from KART0325 o where o.adr = k.adr and o.id <> k.id)")));
  for (auto [column, what, label] :
       {std::tuple{"inn", " лицевых счетов имеют одинаковые ИНН.", "ИНН: "},
        {"pasp", " лицевых счетов имеют одинаковые номера паспорта.", "№: "},
        {"snils", " лицевых счетов имеют одинаковые СНИЛС.", "СНИЛС "}})
    Block(expected, what,
          Expected(Sql(std::string("select k.kod, k.adr, '") + label + "' || f." + column +
                       " from fias f join KART0325 k on k.kod = f.id where f." + column + " <> '' and exists "
                       "(select 1 from fias o where o." + column + " = f." + column + " and o.id <> f.id)")));
  Block(expected, " лицевых счетов имеют одинаковые номера ПУ.",
        Expected(Sql("select distinct k.kod, k.adr, 'ПУ № ' || c.vm_nomer from COUNTS0325 c join KART0325 k on k.id = "
                     "c.id where c.vm_nomer <> '' and exists (select 1 from COUNTS0325 o where o.vm_nomer = c.vm_nomer "
                     "and o.id <> c.id)")));
  // Account 4 lacks both an owner and a house; SNILS 111 is shared with no account of the month.
  ASSERT_EQ(expected.size(), 21u);

  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(Lines(sheet), expected);
  EXPECT_TRUE(sheet.Cells(5, 3).MergeCells()) << "address over C:E without a value";
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "Лицевой счет") << "the template's captions stay";
  // The screen's own tables were not touched.
  EXPECT_EQ(program.tables.KartMemTable.RecordCount(), 0);
}

TEST_F(ErrorLists, APaymentRepeatedUnderAnotherDocumentIsListedButCorrectionsOnlyCount) {
  struct Payment {
    const char *id, *doc, *kind;
    double summa;
  };
  // 1: one repeat (a file loaded twice); 2: a correction of the same amount counts but is not listed; 3: the
  // same document twice is one payment; 9 is no account of the month.
  for (Payment pay : {Payment{"1", "d1", "а", 500}, {"1", "d2", "а", 500}, {"2", "d3", "а", 300}, {"2", "d4", "б", 300},
                      {"2", "d5", "ф", 300}, {"3", "d6", "а", 200}, {"3", "d6", "а", 200}, {"5", "d7", "а", 100},
                      {"9", "d8", "а", 700}, {"9", "d9", "а", 700}})
    Sql("insert into PLAT0325 (ID, NOM_DOC, PR_SUB, SUMMA) values ('" + std::string(pay.id) + "', '" + pay.doc +
        "', '" + pay.kind + "', " + std::to_string(pay.summa) + ")");
  EXPECT_EQ(HandOver(kPaymentErrors), "");
  std::vector<std::string> expected;
  Block(expected, " одинаковых сумм оплат.",
        Expected(Sql("select k.kod, k.adr, 'Сумма ' || replace(cast(cast(p.summa as numeric(18, 2)) as varchar(20)), "
                     "'.', ',') from PLAT0325 p join KART0325 k on k.id = p.id where p.pr_sub not in ('ф', 'б', 'к') "
                     "and exists (select 1 from PLAT0325 o where o.id = p.id and o.summa = p.summa and o.nom_doc <> "
                     "p.nom_doc)")));
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_EQ(Lines(WorkFile()), expected);
}

TEST_F(ErrorLists, ChargesAboveThreeThousandByTheKopeck) {
  for (auto [id, summa] : {std::pair{"1", "3000"}, {"2", "3000.01"}, {"3", "5000"}, {"99", "4000"}})
    Sql("insert into NACH0325 (ID, SUMMA) values ('" + std::string(id) + "', " + summa + ")");
  EXPECT_EQ(HandOver(kChargeErrors), "");
  EXPECT_EQ(Lines(WorkFile()), (std::vector<std::string>{"2 лицевых счетов с начислением выше 3000.",
                                                          "Л/С 102|Адрес: Лесная 5-2|Нач. 3000,01",
                                                          "Л/С 103|Адрес: Лесная -3|Нач. 5000,00"}));
}

TEST_F(ErrorLists, NothingFoundInTheSelectedMonthIsToldAndNothingPrinted) {
  // The findings are in March; February is selected and holds none.
  Sql("insert into PLAT0325 (ID, NOM_DOC, PR_SUB, SUMMA) values ('1', 'd1', 'а', 500)");
  Sql("insert into PLAT0325 (ID, NOM_DOC, PR_SUB, SUMMA) values ('1', 'd2', 'а', 500)");
  Sql("insert into NACH0325 (ID, SUMMA) values ('1', 5000)");
  SelectMonth("k0225");
  EXPECT_EQ(HandOver(kPaymentErrors), std::string(worker::kNoRepeatedPayments) + "\n");
  // The keyboard stays on the service menu's item 46: the next item is one down.
  EXPECT_EQ(Run("get focus\n"), "focus=46\n");
  EXPECT_EQ(HandOver("key Down\nkey Enter\n"), std::string(worker::kNoChargesAbove3000) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / program::kBufXls));
  EXPECT_EQ(program.documents.Ap(), nullptr);
}

// An .xls sheet holds 65 536 rows: two of the template's, a title per block, a row per line.
TEST(ErrorListLimit, AListLongerThanASheetIsRefusedWithItsLength) {
  auto blocks = [](size_t first, size_t second) {
    return std::vector<worker::ErrorBlock>{{" a.", false, std::vector<worker::Finding>(first)},
                                           {" b.", true, std::vector<worker::Finding>(second)}};
  };
  EXPECT_EQ(worker::TooLongForSheet(blocks(65'000, 532)), std::nullopt);
  EXPECT_EQ(worker::TooLongForSheet(blocks(65'533, 0)), std::nullopt) << "an empty block takes no title row";
  const auto refused = worker::TooLongForSheet(blocks(65'000, 533));
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("65537 строк"), std::string::npos) << *refused;
}

}  // namespace
}  // namespace tv::panels::test
