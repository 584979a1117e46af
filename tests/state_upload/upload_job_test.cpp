// The upload job handed over to the worker on a small open month (March 2025), the template chosen through
// the driver's dialog answer: each kind's filled workbook read back cell by cell against the month's rows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "upload_template.h"
#include "platform/office/workbook.h"

namespace tv::panels::test {
namespace {

namespace fs = std::filesystem;

// Each test hands job "40" one workbook written into the program folder by WriteUploadTemplate,
// then reads it back or compares its bytes; the constructor seeds the March tables so that every
// kind has a known set of rows to fill.
class StateUpload : public PanelFixture {
 protected:
  StateUpload() {
    // 1001: a flat with two meters (the first sealed, due 29.02.2028), both premises ids, a last payment of
    //       exactly 5000. 1002: a house, its meter without number or state number, a payment of 4999.99.
    // 1003: no meter, no house code. 1004: a meter whose due date is no date. 1005: no unified number.
    // 1006: no meter. The identity row 9999 names no account.
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, K_CHEL, KVI, UDOB, SALDO, SUMMA_OP, DATA_OP) values "
        "('1', '1001', 'Иванов Иван Иванович', 'Лесная 1-1', '3', 1, 't1ru5dt2ru7d', 1234.5, 5000, '05.03.2025')");
    // A negative SALDO of -10 shows up as "-10,00" on the head and payee sheets, and as an opening
    // balance of -30,00 once this account's charge of 20 is taken off.
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, K_CHEL, KVI, UDOB, SALDO, SUMMA_OP, DATA_OP) values "
        "('2', '1002', 'Петров Пётр', 'Лесная 2', '1', 0, 't1ru5d', -10, 4999.99, '06.03.2025')");
    // KVI 2.6 is the fractional flat number that the personal-accounts sheet 2 rounds to "3".
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, KVI, SALDO) values ('3', '1003', 'Сидоров', 'Мира 3', 2.6, 0)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, KVI, SALDO) values "
        "('4', '1004', 'Кузнецов Пётр Петрович Мл', 'Мира 4', 4, 15)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, SALDO) values ('5', '1005', 'Без номера', 'Мира 5', 0)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, SALDO) values ('6', '1006', 'Орлова Анна', 'Мира 6', 100)");
    // The only row that fills both UN1 and UN2; the meter sheet then writes UN2 alone, in column
    // 8.
    Sql("insert into fias (ID, els, fias, UN1, UN2) values ('1001', 'E1', 'F1', 'U1-a', 'U2-a')");
    // The orphan identity row: no KART0325 row has KOD 9999, so no template gets a row for it.
    Sql("insert into fias (ID, els, fias) values ('9999', 'E9', 'F9')");
    Sql("insert into fias (ID, els, fias, UN1) values ('1002', 'E2', 'F2', 'U1-b')");
    // An empty fias: sheet 2 of the accounts template leaves column 3 blank, and the
    // payment-documents template gives 1003 no document.
    Sql("insert into fias (ID, els, fias) values ('1003', 'E3', '')");
    Sql("insert into fias (ID, els, fias) values ('1004', 'E4', 'F4')");
    Sql("insert into fias (ID, els, fias) values ('1005', '', 'F5')");
    Sql("insert into fias (ID, els, fias) values ('1006', 'E6', 'F6')");
    // 1001's first meter, with a number, a state number and the due date 29.02.2028; the meter
    // sheet shows the pribuch and model_pribor names for it.
    Sql("insert into COUNTS0325 (ID, IND_COU, NOM_COU, PR_COUNT, VM_DK, VM_POKN, VM_POKK, VM_NOMER, VM_AM_PLOM, "
        "DATA_POKK) values ('1', 'СВ-', '2', '1', '29.02.2028', '120', '130', 'N-1', 'G-1', '25.03.2025')");
    // 1001's second meter; only the first meter of an account is written, so nothing of it appears
    // in the readings or meter sheets.
    Sql("insert into COUNTS0325 (ID, VM_NOMER, VM_AM_PLOM) values ('1', 'N-1b', 'G-1b')");
    // 1002's meter has neither a number nor a state number, and its reading '7,5' is text with a
    // comma, which is written back as it stands.
    Sql("insert into COUNTS0325 (ID, IND_COU, VM_DK, VM_POKN, VM_POKK, VM_NOMER, VM_AM_PLOM) values "
        "('2', 'ВК-', '15.03.2031', '7', '7,5', '', '')");
    // A due date of 'нет' cannot be read as a date, so the meter-information kind leaves this row
    // out and names it in Memo1.
    Sql("insert into COUNTS0325 (ID, IND_COU, VM_DK, VM_POKN, VM_POKK, VM_NOMER, VM_AM_PLOM, DATA_POKK) values "
        "('4', 'Д-', 'нет', '40', '44', 'N-4', 'G-4', '20.03.2025')");
    // The two charges of account 1 add up to 150.5 + 99 = 249.5 with KOL 5 + 2 = 7, the figures
    // its service row shows.
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('1', '1', 5, 150.5)");
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('1', '2', 2, 99)");
    Sql("insert into nach0325 (ID, PR_NACH, KOL, SUMMA) values ('2', '1', 1, 20)");
    // udob0325 and tarif0325 are emptied so that the tariff lookups see only these two chains: 5
    // to 10 to 30.5, and 7 to 11 to 20.
    Sql("delete from udob0325");
    Sql("delete from tarif0325");
    Sql("insert into udob0325 (ID, KOD, PR_NACH, ID_TARF) values (1, '5', '1', '10')");
    Sql("insert into udob0325 (ID, KOD, PR_NACH, ID_TARF) values (2, '7', '2', '11')");
    Sql("insert into tarif0325 (ID, KOD, TARIF) values (1, '10', 30.5)");
    Sql("insert into tarif0325 (ID, KOD, TARIF) values (2, '11', 20)");
    // The kind and model tables are reseeded so that only ids 1 and 2 give names.
    Sql("delete from pribuch");
    Sql("delete from model_pribor");
    Sql("insert into pribuch (ID, prib) values (1, 'Счетчик воды')");
    Sql("insert into model_pribor (ID, name) values (2, 'СГВ-15')");
    // `last` holds one row, the single source of ogrn, kpp, usl, contract, bik and account number
    // that the templates repeat on every row.
    Sql("delete from last");
    Sql("insert into last (ogrn, kpp, usl, iddog, datadog, bik, rc) values "
        "('1027700000001', '770101001', 'Холодное водоснабжение', 'ДОГ-7', '01.01.2020', '044525225', "
        "'40702810000000000001')");
  }

  // The driver returns each result row as one string with its columns joined by tabs.
  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  // at(0) throws on an empty result, so a query that finds nothing fails the test instead of
  // giving an empty string.
  std::string One(const std::string& statement) { return Sql(statement).at(0); }

  // The fresh template has the given number of sheets and header rows; the job's choice of kind
  // rests on the file name given here.
  fs::path Template(const std::string& name, int sheets, int header_rows) {
    const fs::path file = dir.Path() / name;
    WriteUploadTemplate(file, sheets, header_rows);
    return file;
  }

  // Hands the job over with the dialog's answer; returns the word it left in mes.
  std::string Upload(const fs::path& file) {
    // The answer is set before the hand-over, so it is already waiting when the job's dialog asks
    // for the file.
    driver.Answer(file.string());
    program.jobs.HandOver("40");
    // Only after the worker is idle is the last message the job's final word; with no message at
    // all the result is an empty string.
    driver.WaitIdle();
    const auto said = driver.Messages();
    return said.empty() ? std::string() : said.back();
  }

  // Rows first..last of a sheet, columns 1..columns, as the cells' texts.
  static std::vector<std::vector<std::string>> Cells(const fs::path& file, int sheet, int first, int last,
                                                     int columns) {
    // Texts gives the rectangle row by row, each row holding `columns` cells, read from column 1.
    const auto book = office::Workbook::Open(file);
    return book->Worksheets(sheet).Range(first, 1, last, columns).Texts();
  }
  static std::vector<std::string> Row(const fs::path& file, int sheet, int row, int columns) {
    return Cells(file, sheet, row, row, columns).at(0);
  }
  // Raw bytes, so that a test can prove a refused file was not rewritten at all, not merely left
  // with equal cell values.
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A row as the template's columns hold it: the cells given by column, the others empty.
  static std::vector<std::string> Expected(int columns, const std::vector<std::pair<int, std::string>>& cells) {
    // Columns are numbered from 1, and every listed column must lie within 1..columns; any column
    // not listed stays empty.
    std::vector<std::string> row(static_cast<size_t>(columns));
    for (const auto& [col, text] : cells) row[static_cast<size_t>(col - 1)] = text;
    return row;
  }
  // Memo1 is read through Show one line at a time, the LineCount first, so the lines come back in
  // their on-screen order.
  std::vector<std::string> Memo() {
    std::vector<std::string> lines;
    const int count = std::stoi(Show("Memo1", "LineCount"));
    for (int i = 0; i < count; ++i) lines.push_back(Show("Memo1", "Lines[" + std::to_string(i) + "]"));
    return lines;
  }
};

// Only 1001 and 1004 yield rows: 1002's meter has no state number, and 1003, 1005 and 1006 have
// none to read.
TEST_F(StateUpload, ReadingsOfFirstMetersWithAStateNumber) {
  // A copy left from an earlier run in the program folder is not what the job reads.
  WriteUploadTemplate(dir.Path() / "gb.xlsx", 1, 5);
  // The " 03" suffix shows that the job still takes the file for the readings kind, while gb.xlsx,
  // with five header rows, is left unread.
  const fs::path file = Template("Шаблон импорта показаний ИПУ 03.xlsx", 1, 1);
  EXPECT_EQ(Upload(file), "1Шаблон импорта показаний ИПУ выгружен!\nДобавлено записей  2");
  EXPECT_EQ(Row(file, 1, 1, 3), (std::vector<std::string>{"Поле 1.1", "Поле 1.2", "Поле 1.3"}));
  // Column 2 is the state number G-1 of meter N-1, and column 5 is its final reading, 130, dated
  // 25.03.2025.
  EXPECT_EQ(Row(file, 1, 2, 10), Expected(10, {{1, One("select adr from KART0325 where kod = '1001'")},
                                               {2, One("select vm_am_plom from COUNTS0325 where vm_nomer = 'N-1'")},
                                               {3, "Холодная вода"},
                                               {5, "130"},
                                               {8, "25.03.2025"},
                                               {9, "нет"}}));
  EXPECT_EQ(Row(file, 1, 3, 9),
            Expected(9, {{1, "Мира 4"}, {2, "G-4"}, {3, "Холодная вода"}, {5, "44"}, {8, "20.03.2025"}, {9, "нет"}}));
  // The reading is stored as the number 130, not as the text "130", so AsNumber finds a value.
  EXPECT_EQ(office::Workbook::Open(file)->Worksheets(1).Cells(2, 5).Value().AsNumber(), std::optional<double>(130));
  // The two rows below the data are written empty; what lies further down stays.
  EXPECT_EQ(Row(file, 1, 4, 9), Expected(9, {}));
  // The template's text at row 40 survives, so the job clears only the two rows under its data and
  // not the rest of the sheet.
  EXPECT_EQ(Row(file, 1, 40, 1), Expected(1, {{1, "ниже"}}));
  // Neither a leftover nor a kept side file named after the template with ".tmp" may remain once
  // the job is done.
  EXPECT_FALSE(fs::exists(dir.Path() / "Шаблон импорта показаний ИПУ 03.xlsx.tmp"));
}

// Of the accounts with a meter, 1001 and 1002 are written, and 1004 fails on its due date; the
// count of rows not written reports it.
TEST_F(StateUpload, MeterInformationOfFirstMetersAndARowThatFailsClosesUp) {
  const fs::path file = Template("Шаблон импорта сведений о ПУ.xlsx", 1, 1);
  EXPECT_EQ(Upload(file), "1Шаблон импорта сведений о ПУ выгружен!\nДобавлено записей  2\nНе выгружено записей  1");
  const std::vector<std::pair<int, std::string>> fixed = {
      {3, "Индивидуальный"}, {11, "нет"},   {13, "нет"}, {16, "Холодная вода"}, {17, "Кубический метр"},
      {18, "Однотарифный"},  {27, "6 лет"}, {28, "нет"}, {30, "нет"},           {32, "нет"}};
  // Each expected row adds the ten fixed columns, which are the same for every meter, to the cells
  // that belong to it.
  auto with = [&](std::vector<std::pair<int, std::string>> cells) {
    cells.insert(cells.end(), fixed.begin(), fixed.end());
    return Expected(33, cells);
  };
  // Both premises ids: only the second, in column 8. A due date of 29 February six years back.
  EXPECT_EQ(Row(file, 1, 2, 33), with({{2, "N-1"},
                                       {4, "Счетчик воды"},
                                       {5, "СГВ-15"},
                                       {6, "Лесная 1-1"},
                                       {8, "U2-a"},
                                       {10, "E1"},
                                       {19, "130"},
                                       {23, "28.02.2022"},
                                       {24, "28.02.2022"},
                                       {25, "28.02.2022"},
                                       {26, "28.02.2022"},
                                       {33, "G-1"}}));
  // A meter without a number gives the account number; no kind, no model, no state number.
  EXPECT_EQ(Row(file, 1, 3, 33), with({{2, "1002"},
                                       {6, "Лесная 2"},
                                       {7, "U1-b"},
                                       {10, "E2"},
                                       {19, "7,5"},
                                       {23, "15.03.2025"},
                                       {24, "15.03.2025"},
                                       {25, "15.03.2025"},
                                       {26, "15.03.2025"}}));
  // 1004's due date is no date: its row is left out and named, the rows below it are the block's empty ones.
  EXPECT_EQ(Row(file, 1, 4, 33), Expected(33, {}));
  // Rows 4 and 5 are the two empty rows under the data, so the failed 1004 leaves no gap between
  // rows.
  EXPECT_EQ(Row(file, 1, 5, 33), Expected(33, {}));
  const std::vector<std::string> memo = Memo();
  ASSERT_FALSE(memo.empty());
  // The message names row 3, the row 1004 would have taken, and quotes the bad due date.
  EXPECT_EQ(memo.back(), "Строка 3, лицевой счет 1004: срок поверки \"нет\" не дата");
}

// Five accounts, numbered 1..5 in the order written and not by ID: 1005 is skipped for its empty
// unified number, so 1006 gets number 5.
TEST_F(StateUpload, PersonalAccountsOnThreeSheets) {
  const fs::path file = Template("Шаблон импорта ЛС.xlsx", 3, 2);
  EXPECT_EQ(Upload(file), "1Шаблон импорта ЛС выгружен!\nДобавлено записей  5");
  // The three texts the holder sheet repeats on every account's row.
  const std::vector<std::pair<int, std::string>> fixed = {{4, "ЛС РСО"}, {5, "Нет"}, {6, "Нет"}};
  auto holder = [&](std::vector<std::pair<int, std::string>> cells) {
    cells.insert(cells.end(), fixed.begin(), fixed.end());
    return Expected(21, cells);
  };
  // The name split at its blanks as they stand: one word is all patronymic, two words leave the first name out.
  EXPECT_EQ(Cells(file, 1, 3, 8, 21),
            (std::vector<std::vector<std::string>>{
                holder({{1, "1"}, {2, "1001"}, {3, "E1"}, {7, "Иванов"}, {8, "Иван"}, {9, "Иванович"}, {21, "3"}}),
                holder({{1, "2"}, {2, "1002"}, {3, "E2"}, {7, "Петров"}, {9, "Пётр"}, {21, "1"}}),
                holder({{1, "3"}, {2, "1003"}, {3, "E3"}, {9, "Сидоров"}}),
                holder({{1, "4"}, {2, "1004"}, {3, "E4"}, {7, "Кузнецов"}, {8, "Пётр"}, {9, "Петрович Мл"}}),
                holder({{1, "5"}, {2, "1006"}, {3, "E6"}, {7, "Орлова"}, {9, "Анна"}}), Expected(21, {})}));
  // A flat number rounded to a whole one; a house (0) is no dwelling; an empty house code stays empty.
  EXPECT_EQ(Cells(file, 2, 3, 8, 5),
            (std::vector<std::vector<std::string>>{
                Expected(5, {{1, "1"}, {2, "Лесная 1-1"}, {3, "F1"}, {4, "Жилое помещение"}, {5, "1"}}),
                Expected(5, {{1, "2"}, {2, "Лесная 2"}, {3, "F2"}}),
                Expected(5, {{1, "3"}, {2, "Мира 3"}, {4, "Жилое помещение"}, {5, "3"}}),
                Expected(5, {{1, "4"}, {2, "Мира 4"}, {3, "F4"}, {4, "Жилое помещение"}, {5, "4"}}),
                Expected(5, {{1, "5"}, {2, "Мира 6"}, {3, "F6"}}), Expected(5, {})}));
  // Rows 3..7 of the third sheet each pair the running number with the contract id and date from
  // `last`.
  for (int row = 3; row <= 7; ++row)
    EXPECT_EQ(Row(file, 3, row, 9), Expected(9, {{1, std::to_string(row - 2)},
                                                 {2, "Договор ресурсоснабжения (ЛС РСО или ЛС РЦ)"},
                                                 {3, One("select iddog from last")},
                                                 {9, One("select datadog from last")}}));
  // Header row 1 keeps its text, because data starts below the two header rows.
  EXPECT_EQ(Row(file, 1, 1, 2), (std::vector<std::string>{"Поле 1.1", "Поле 1.2"}));
}

// Four documents: 1001, 1002, 1004 and 1006, while 1003 (empty house code) and 1005 (no unified
// number) get none.
TEST_F(StateUpload, PaymentDocumentsOfTheOpenMonth) {
  const fs::path file = Template("Шаблон импорта платежных документов.xlsx", 9, 3);
  EXPECT_EQ(Upload(file), "1Шаблон импорта платежных документов выгружен!\nДобавлено записей  4");
  const std::string ogrn = One("select ogrn from last"), kpp = One("select kpp from last");
  const std::string usl = One("select usl from last");

  // Each account's document id stands on every sheet of its rows.
  const auto head = Cells(file, 1, 4, 8, 23);
  std::vector<std::string> docs;
  // Column 3 of each head row is the document id, which every other sheet repeats to tie its rows
  // to the head.
  for (int i = 0; i < 4; ++i) docs.push_back(head[static_cast<size_t>(i)][2]);
  const char* kods[] = {"1001", "1002", "1004", "1006"};
  // An id is "D", then the account's KOD, then 13 digits, for example D1001 followed by thirteen
  // digits.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(std::regex_match(docs[static_cast<size_t>(i)], std::regex(std::string("D") + kods[i] + "[0-9]{13}")))
        << docs[static_cast<size_t>(i)];

  // A last payment of exactly 5000 is not quoted; 4999.99 is, with its date. The month is the open one.
  EXPECT_EQ(head, (std::vector<std::vector<std::string>>{Expected(23, {{1, "E1"},
                                                                       {2, "Текущий"},
                                                                       {3, docs[0]},
                                                                       {4, "03.2025"},
                                                                       {9, "249,50"},
                                                                       {10, "0,00"},
                                                                       {14, "1234,50"},
                                                                       {22, ogrn},
                                                                       {23, kpp}}),
                                                         Expected(23, {{1, "E2"},
                                                                       {2, "Текущий"},
                                                                       {3, docs[1]},
                                                                       {4, "03.2025"},
                                                                       {9, "20,00"},
                                                                       {10, "4999,99"},
                                                                       {12, "06.03.2025"},
                                                                       {14, "-10,00"},
                                                                       {22, ogrn},
                                                                       {23, kpp}}),
                                                         Expected(23, {{1, "E4"},
                                                                       {2, "Текущий"},
                                                                       {3, docs[2]},
                                                                       {4, "03.2025"},
                                                                       {9, "0,00"},
                                                                       {10, "0,00"},
                                                                       {14, "15,00"},
                                                                       {22, ogrn},
                                                                       {23, kpp}}),
                                                         Expected(23, {{1, "E6"},
                                                                       {2, "Текущий"},
                                                                       {3, docs[3]},
                                                                       {4, "03.2025"},
                                                                       {9, "0,00"},
                                                                       {10, "0,00"},
                                                                       {14, "100,00"},
                                                                       {22, ogrn},
                                                                       {23, kpp}}),
                                                         Expected(23, {})}));
  // The head's charge of 249,50 for 1001 is this sum of its nach0325 rows, checked here against
  // the database.
  EXPECT_EQ(One("select cast(sum(summa) as numeric(18, 2)) from nach0325 where id = '1'"), "249.5");

  // Columns 9 and 15 both carry the charge, and column 16 carries the opening balance, equal to
  // SALDO less the charge (1234.50 - 249.50 = 985.00; -10 - 20 = -30).
  auto service = [&](int i, const char* basis, const char* kol, const char* tariffs, const char* charged,
                     const char* opening, const char* saldo) {
    return Expected(37, {{1, docs[static_cast<size_t>(i)]},
                         {2, usl},
                         {4, basis},
                         {5, kol},
                         {8, tariffs},
                         {9, charged},
                         {15, charged},
                         {16, opening},
                         {21, saldo},
                         {35, ogrn},
                         {36, kpp},
                         {37, std::to_string(i + 1)}});
  };
  // The tariff sum: both kinds of 1001's services, 1002's one; an account without a meter is on the norm.
  EXPECT_EQ(Cells(file, 2, 4, 8, 37),
            (std::vector<std::vector<std::string>>{
                service(0, "Прибор учета", "7", "50,50", "249,50", "985,00", "1234,50"),
                service(1, "Прибор учета", "1", "30,50", "20,00", "-30,00", "-10,00"),
                service(2, "Прибор учета", "0", "0,00", "0,00", "15,00", "15,00"),
                service(3, "Норматив", "0", "0,00", "0,00", "100,00", "100,00"), Expected(37, {})}));

  // The meters' sheets hold the three accounts with a meter, counted apart from the documents.
  EXPECT_EQ(Cells(file, 3, 3, 6, 4), (std::vector<std::vector<std::string>>{{docs[0], "СВ-N-1", "120", "м[3*]"},
                                                                            {docs[1], "ВК-", "7", "м[3*]"},
                                                                            {docs[2], "Д-N-4", "40", "м[3*]"},
                                                                            Expected(4, {})}));
  // Sheet 4 takes the same three meters, each paired with the service name from `last`.
  EXPECT_EQ(Cells(file, 4, 3, 6, 3),
            (std::vector<std::vector<std::string>>{
                {docs[0], "СВ-N-1", usl}, {docs[1], "ВК-", usl}, {docs[2], "Д-N-4", usl}, Expected(3, {})}));
  // The payee sheet numbers all four documents 1..4, unlike the meter sheets, which hold only
  // accounts with a meter.
  const std::string bik = One("select bik from last"), rc = One("select rc from last");
  EXPECT_EQ(Cells(file, 9, 2, 6, 8),
            (std::vector<std::vector<std::string>>{{docs[0], "1", bik, rc, "1001", "249,50", "985,00", "1234,50"},
                                                   {docs[1], "2", bik, rc, "1002", "20,00", "-30,00", "-10,00"},
                                                   {docs[2], "3", bik, rc, "1004", "0,00", "15,00", "15,00"},
                                                   {docs[3], "4", bik, rc, "1006", "0,00", "100,00", "100,00"},
                                                   Expected(8, {})}));
  // The sheets no kind fills keep the template's headers and nothing else.
  EXPECT_EQ(Row(file, 5, 4, 2), Expected(2, {}));
  // Sheet 5 has no data from any kind, so only its header text remains, here in row 1.
  EXPECT_EQ(Row(file, 5, 1, 1), Expected(1, {{1, "Поле 1.1"}}));
}

// The file's own name, and not the folder that holds it, decides the kind; "выгрузка.xlsx" matches
// none, so the job asks for a template.
TEST_F(StateUpload, AFileNamedForNoTemplateIsLeftAsItWas) {
  fs::create_directory(dir.Path() / "Шаблон импорта ЛС");
  const fs::path file = dir.Path() / "Шаблон импорта ЛС" / "выгрузка.xlsx";
  WriteUploadTemplate(file, 3, 2);
  const std::string before = Bytes(file);
  EXPECT_EQ(Upload(file), "1Укажите шаблон для выгрузки данных!");
  // The bytes match, so the job opened nothing for writing.
  EXPECT_EQ(Bytes(file), before);
}

// With no identity rows no account qualifies: the count is 0, the two rows under the header are
// still cleared, and row 40 stays.
TEST_F(StateUpload, AnEmptyIdentityTableWritesEmptyBlocks) {
  Sql("delete from fias");
  const fs::path file = Template("Шаблон импорта показаний ИПУ.xlsx", 1, 1);
  EXPECT_EQ(Upload(file), "1Шаблон импорта показаний ИПУ выгружен!\nДобавлено записей  0");
  EXPECT_EQ(Cells(file, 1, 2, 3, 9), (std::vector<std::vector<std::string>>{Expected(9, {}), Expected(9, {})}));
  EXPECT_EQ(Row(file, 1, 40, 1), Expected(1, {{1, "ниже"}}));
}

// The payment-documents kind needs sheet 9, and a four-sheet template is refused with both numbers
// in the message.
TEST_F(StateUpload, ATemplateLackingASheetIsNotWritten) {
  const fs::path file = Template("Шаблон импорта платежных документов.xlsx", 4, 3);
  const std::string before = Bytes(file);
  const std::string said = Upload(file);
  EXPECT_NE(said.find("В шаблоне нет листа 9: листов 4"), std::string::npos) << said;
  // The refusal comes before any write, so the file is byte-for-byte unchanged.
  EXPECT_EQ(Bytes(file), before);
}

// Text bytes under a workbook's name: the job's message names the file, and the file is neither
// changed nor replaced.
TEST_F(StateUpload, AFileThatIsNoWorkbookIsToldAndLeftAlone) {
  const fs::path file = dir.Path() / "Шаблон импорта ЛС.xlsx";
  std::ofstream(file, std::ios::binary) << "не книга";
  const std::string said = Upload(file);
  EXPECT_TRUE(said.starts_with("1")) << said;
  EXPECT_NE(said.find("Шаблон импорта ЛС.xlsx"), std::string::npos) << said;
  EXPECT_EQ(Bytes(file), "не книга");
  // No side file named after the template with ".tmp" is left behind after the failed open.
  EXPECT_FALSE(fs::exists(dir.Path() / "Шаблон импорта ЛС.xlsx.tmp"));
}

}  // namespace
}  // namespace tv::panels::test
