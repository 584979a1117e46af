// The upload job handed over to the worker on a small open month (March 2025), the template chosen through
// the driver's dialog answer: each kind's filled workbook read back cell by cell against the month's rows.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "platform/office/workbook.h"

namespace tv::panels::test {
namespace {

namespace fs = std::filesystem;

// A template as the state system issues it: its sheets with header rows, and on sheet 1 a cell left in
// the data area (D2, in a column no kind fills) and one well below it (A40).
void WriteTemplate(const fs::path& file, int sheets, int header_rows) {
  lxw_workbook* book = workbook_new(file.c_str());
  for (int s = 1; s <= sheets; ++s) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, ("Лист " + std::to_string(s)).c_str());
    for (int r = 0; r < header_rows; ++r)
      for (int c = 0; c < 40; ++c)
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                               ("Поле " + std::to_string(r + 1) + "." + std::to_string(c + 1)).c_str(), nullptr);
    if (s == 1) {
      worksheet_write_string(sheet, static_cast<lxw_row_t>(header_rows), 3, "старое", nullptr);
      worksheet_write_string(sheet, 39, 0, "ниже", nullptr);
    }
  }
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

class StateUpload : public PanelFixture {
 protected:
  StateUpload() {
    // 1001: a flat with two meters (the first sealed, due 29.02.2028), both premises ids, a last payment of
    //       exactly 5000. 1002: a house, its meter without number or state number, a payment of 4999.99.
    // 1003: no meter, no house code. 1004: a meter whose due date is no date. 1005: no unified number.
    // 1006: no meter. The identity row 9999 names no account.
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, K_CHEL, KVI, UDOB, SALDO, SUMMA_OP, DATA_OP) values "
        "('1', '1001', 'Иванов Иван Иванович', 'Лесная 1-1', '3', 1, 't1ru5dt2ru7d', 1234.5, 5000, '05.03.2025')");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, K_CHEL, KVI, UDOB, SALDO, SUMMA_OP, DATA_OP) values "
        "('2', '1002', 'Петров Пётр', 'Лесная 2', '1', 0, 't1ru5d', -10, 4999.99, '06.03.2025')");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, KVI, SALDO) values ('3', '1003', 'Сидоров', 'Мира 3', 2.6, 0)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, KVI, SALDO) values "
        "('4', '1004', 'Кузнецов Пётр Петрович Мл', 'Мира 4', 4, 15)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, SALDO) values ('5', '1005', 'Без номера', 'Мира 5', 0)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, SALDO) values ('6', '1006', 'Орлова Анна', 'Мира 6', 100)");
    Sql("insert into fias (ID, els, fias, UN1, UN2) values ('1001', 'E1', 'F1', 'U1-a', 'U2-a')");
    Sql("insert into fias (ID, els, fias) values ('9999', 'E9', 'F9')");
    Sql("insert into fias (ID, els, fias, UN1) values ('1002', 'E2', 'F2', 'U1-b')");
    Sql("insert into fias (ID, els, fias) values ('1003', 'E3', '')");
    Sql("insert into fias (ID, els, fias) values ('1004', 'E4', 'F4')");
    Sql("insert into fias (ID, els, fias) values ('1005', '', 'F5')");
    Sql("insert into fias (ID, els, fias) values ('1006', 'E6', 'F6')");
    Sql("insert into COUNTS0325 (ID, IND_COU, NOM_COU, PR_COUNT, VM_DK, VM_POKN, VM_POKK, VM_NOMER, VM_AM_PLOM, "
        "DATA_POKK) values ('1', 'СВ-', '2', '1', '29.02.2028', '120', '130', 'N-1', 'G-1', '25.03.2025')");
    Sql("insert into COUNTS0325 (ID, VM_NOMER, VM_AM_PLOM) values ('1', 'N-1b', 'G-1b')");
    Sql("insert into COUNTS0325 (ID, IND_COU, VM_DK, VM_POKN, VM_POKK, VM_NOMER, VM_AM_PLOM) values "
        "('2', 'ВК-', '15.03.2031', '7', '7,5', '', '')");
    Sql("insert into COUNTS0325 (ID, IND_COU, VM_DK, VM_POKN, VM_POKK, VM_NOMER, VM_AM_PLOM, DATA_POKK) values "
        "('4', 'Д-', 'нет', '40', '44', 'N-4', 'G-4', '20.03.2025')");
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('1', '1', 5, 150.5)");
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('1', '2', 2, 99)");
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('2', '1', 1, 20)");
    Sql("delete from udob0325");
    Sql("delete from tarif0325");
    Sql("insert into udob0325 (ID, KOD, PR_NACH, ID_TARF) values (1, '5', '1', '10')");
    Sql("insert into udob0325 (ID, KOD, PR_NACH, ID_TARF) values (2, '7', '2', '11')");
    Sql("insert into tarif0325 (ID, KOD, TARIF) values (1, '10', 30.5)");
    Sql("insert into tarif0325 (ID, KOD, TARIF) values (2, '11', 20)");
    Sql("delete from pribuch");
    Sql("delete from model_pribor");
    Sql("insert into pribuch (ID, prib) values (1, 'Счетчик воды')");
    Sql("insert into model_pribor (ID, name) values (2, 'СГВ-15')");
    Sql("delete from last");
    Sql("insert into last (ogrn, kpp, usl, iddog, datadog, bik, rc) values "
        "('1027700000001', '770101001', 'Холодное водоснабжение', 'ДОГ-7', '01.01.2020', '044525225', "
        "'40702810000000000001')");
  }

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  std::string One(const std::string& statement) { return Sql(statement).at(0); }

  fs::path Template(const std::string& name, int sheets, int header_rows) {
    const fs::path file = dir.Path() / name;
    WriteTemplate(file, sheets, header_rows);
    return file;
  }

  // Hands the job over with the dialog's answer; returns the word it left in mes.
  std::string Upload(const fs::path& file) {
    driver.Answer(file.string());
    program.jobs.HandOver("40");
    driver.WaitIdle();
    const auto said = driver.Messages();
    return said.empty() ? std::string() : said.back();
  }

  // Rows first..last of a sheet, columns 1..columns, as the cells' texts.
  static std::vector<std::vector<std::string>> Cells(const fs::path& file, int sheet, int first, int last,
                                                     int columns) {
    const auto book = office::Workbook::Open(file);
    return book->Worksheets(sheet).Range(first, 1, last, columns).Texts();
  }
  static std::vector<std::string> Row(const fs::path& file, int sheet, int row, int columns) {
    return Cells(file, sheet, row, row, columns).at(0);
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A row as the template's columns hold it: the cells given by column, the others empty.
  static std::vector<std::string> Expected(int columns, const std::vector<std::pair<int, std::string>>& cells) {
    std::vector<std::string> row(static_cast<size_t>(columns));
    for (const auto& [col, text] : cells) row[static_cast<size_t>(col - 1)] = text;
    return row;
  }
  std::vector<std::string> Memo() {
    std::vector<std::string> lines;
    const int count = std::stoi(Show("Memo1", "LineCount"));
    for (int i = 0; i < count; ++i) lines.push_back(Show("Memo1", "Lines[" + std::to_string(i) + "]"));
    return lines;
  }
};

TEST_F(StateUpload, ReadingsOfFirstMetersWithAStateNumber) {
  // A copy left from an earlier run in the program folder is not what the job reads.
  WriteTemplate(dir.Path() / "gb.xlsx", 1, 5);
  const fs::path file = Template("Шаблон импорта показаний ИПУ 03.xlsx", 1, 1);
  EXPECT_EQ(Upload(file), "1Шаблон импорта показаний ИПУ выгружен!\nДобавлено записей  2");
  EXPECT_EQ(Row(file, 1, 1, 3), (std::vector<std::string>{"Поле 1.1", "Поле 1.2", "Поле 1.3"}));
  EXPECT_EQ(Row(file, 1, 2, 10),
            Expected(10, {{1, One("select adr from KART0325 where kod = '1001'")},
                          {2, One("select vm_am_plom from COUNTS0325 where vm_nomer = 'N-1'")},
                          {3, "Холодная вода"}, {5, "130"}, {8, "25.03.2025"}, {9, "нет"}}));
  EXPECT_EQ(Row(file, 1, 3, 9), Expected(9, {{1, "Мира 4"}, {2, "G-4"}, {3, "Холодная вода"}, {5, "44"},
                                             {8, "20.03.2025"}, {9, "нет"}}));
  EXPECT_EQ(office::Workbook::Open(file)->Worksheets(1).Cells(2, 5).Value().AsNumber(), std::optional<double>(130));
  // The two rows below the data are written empty; what lies further down stays.
  EXPECT_EQ(Row(file, 1, 4, 9), Expected(9, {}));
  EXPECT_EQ(Row(file, 1, 40, 1), Expected(1, {{1, "ниже"}}));
  EXPECT_FALSE(fs::exists(dir.Path() / "Шаблон импорта показаний ИПУ 03.xlsx.tmp"));
}
}  // namespace
}  // namespace tv::panels::test
