// The export files read by the worker's job on a small open month (March 2025), each written as the
// state system issues it and chosen through the driver's dialog: what lands in `fias` and in the month's
// meters, what is counted, and what is listed as skipped or refuses the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_workbook.h"
#include "panel_fixture.h"

namespace tv::state_exports::test {
namespace {

class StateSystemLoad : public panels::test::PanelFixture {
 protected:
  StateSystemLoad() {
    Sql("delete from np");
    Sql("delete from ulic");
    Sql("insert into np (ID, name) values (1, 'Сосновка')");
    Sql("insert into np (ID, name) values (2, 'Ивановка')");
    Sql("insert into ulic (ID, kod, name, punkt) values (1, '1', 'Лесная', '1')");
    Sql("insert into ulic (ID, kod, name, punkt) values (2, '2', 'Мира', '1')");
    Sql("insert into ulic (ID, kod, name, punkt) values (3, '3', 'Лесная', '2')");
    // 1001: Лесная 12А flat 5; 1002: Лесная 12/1; 1003: Лесная 121; 1004, 1005: Мира 7 flats 1 and 2;
    // 1006: Мира 7 without a flat; 1007: Ивановка, Лесная 3.
    Account("1", "1001", "Сосновка", "Лесная", "12", "А", "5");
    Account("2", "1002", "Сосновка", "Лесная", "12", "1", "");
    Account("3", "1003", "Сосновка", "Лесная", "121", "", "");
    Account("4", "1004", "Сосновка", "Мира", "7", "", "1");
    Account("5", "1005", "Сосновка", "Мира", "7", "", "2");
    Account("6", "1006", "Сосновка", "Мира", "7", "", "");
    Account("7", "1007", "Ивановка", "Лесная", "3", "", "");
  }

  void Account(const std::string& id, const std::string& kod, const std::string& npi, const std::string& uli,
               const std::string& dom, const std::string& korp, const std::string& kv) {
    driver.Sql("insert into KART0325 (ID, KOD, NPI, ULI, DOM, KORP, KV) values ('" + id + "', '" + kod + "', '" + npi +
               "', '" + uli + "', '" + dom + "', '" + korp + "', '" + kv + "')");
  }
  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }

  // Writes the workbook under `name` in the test's folder, hands the job over with the dialog answered
  // and returns the word it left in mes.
  std::string Load(const std::string& name, const std::vector<ExportSheet>& sheets) {
    WriteExportWorkbook(dir.Path() / name, sheets);
    driver.Answer(name);
    program.jobs.HandOver("36");
    driver.WaitIdle();
    const auto said = driver.Messages();
    return said.empty() ? std::string() : said.back();
  }
  std::vector<std::string> Board() {
    std::vector<std::string> lines;
    const int count = std::stoi(Show("Memo1", "LineCount"));
    for (int i = 0; i < count; ++i) lines.push_back(Show("Memo1", "Lines[" + std::to_string(i) + "]"));
    return lines;
  }
  bool OnBoard(const std::string& line) {
    for (const std::string& l : Board())
      if (l == line) return true;
    return false;
  }
};

TEST_F(StateSystemLoad, UnifiedNumbersByAccountNumberOrByAddress) {
  Sql("insert into fias (ID, els, fias) values ('1003', 'OLD', 'h-121')");
  Sql("insert into fias (ID, els) values ('1007', 'SAME')");
  ExportSheet s;
  PutRow(s, 3, {{1, "1003"}, {3, "ELS-1003"}, {5, "г. Сосновка, ул. Лесная, д. 121"}});
  PutRow(s, 4, {{1, "9999"}, {3, "ELS-1001"}, {5, "г. Сосновка, ул. Лесная, д. 12А, кв. 5"}});
  PutRow(s, 5, {{1, ""}, {3, "ELS-1002"}, {5, "г. Сосновка, ул. Лесная, д. 12/1"}});
  // House 7 without a flat: only the account of the house that has none.
  PutRow(s, 6, {{1, ""}, {3, "ELS-7"}, {5, "г. Сосновка, ул. Мира, д. 7"}});
  PutRow(s, 7, {{1, "1007"}, {3, "SAME"}, {5, "с. Ивановка, ул. Лесная, д. 3"}});
  PutRow(s, 8, {{1, ""}, {3, "ELS-X"}, {5, "г. Сосновка, ул. Лесная, д. 13"}});
  PutRow(s, 9, {{1, ""}, {3, "ELS-Y"}, {5, "г. Сосновка, ул. Лесная"}});
  PutRow(s, 10, {{1, "1004"}, {3, ""}, {5, "г. Сосновка, ул. Мира, д. 7, кв. 1"}});
  EXPECT_EQ(Load("Экспорт ЕЛС.xlsx", {s}),
            "1Шаблон экспорт ЕЛС загружен!\nДобавлено записей  3\nОбновлено 1\nПрочитано строк 8, пропущено 3");
  EXPECT_EQ(Sql("select ID, coalesce(els, '-'), coalesce(fias, '-') from fias order by ID"),
            (std::vector<std::string>{"1001\tELS-1001\t-", "1002\tELS-1002\t-", "1003\tELS-1003\th-121",
                                      "1006\tELS-7\t-", "1007\tSAME\t-"}));
  EXPECT_TRUE(OnBoard("Строка 8: по адресу \"г. Сосновка, ул. Лесная, д. 13\" лицевой счет не найден"));
  EXPECT_TRUE(OnBoard("Строка 10: ЕЛС не указан"));
  EXPECT_EQ(program.tables.FiasMemTable.RecordCount(), 5);
}

// A unified number's cell is kept without the control characters a sheet may escape into it (a NUL would
// reach the bank's registers); a cell of bytes that are no UTF-8 refuses the file naming its row and column.
TEST_F(StateSystemLoad, ControlCharactersAreDroppedAndBytesThatAreNoUtf8Named) {
  ExportSheet s;
  PutRow(s, 3, {{1, "1003"}, {3, "\x01" "77АБ000001\x1B"}, {5, "г. Сосновка, ул. Лесная, д. 121"}});
  EXPECT_EQ(Load("Экспорт ЕЛС.xlsx", {s}),
            "1Шаблон экспорт ЕЛС загружен!\nДобавлено записей  1\nОбновлено 0\nПрочитано строк 1, пропущено 0");
  EXPECT_EQ(Sql("select els from fias where ID = '1003'"), (std::vector<std::string>{"77АБ000001"}));
  ExportSheet bad;
  PutRow(bad, 3, {{1, "1007"}, {3, "77\xFF\xFE"}, {5, "с. Ивановка, ул. Лесная, д. 3"}});
  const std::string said = Load("Экспорт ЕЛС.xlsx", {bad});
  EXPECT_NE(said.find("Строка 3, столбец 3: текст не в кодировке UTF-8"), std::string::npos) << said;
  EXPECT_EQ(Sql("select count(*) from fias where ID = '1007'"), (std::vector<std::string>{"0"}));
}

// Another company numbers its accounts as we do: a row whose number is ours but whose address is not that
// account's is left out and listed; a file none of whose rows is ours is refused whole and changes nothing.
TEST_F(StateSystemLoad, UnifiedNumbersOfAnotherCompanyChangeNoAccount) {
  Sql("insert into fias (ID, els) values ('1001', 'OURS-1')");
  Sql("insert into fias (ID, els) values ('1003', 'OURS-3')");
  Sql("insert into fias (ID, els) values ('1004', 'OURS-4')");
  ExportSheet alien;
  PutRow(alien, 3, {{1, "1001"}, {3, "77ALIEN0000"}, {5, "г. Заозёрск, ул. Центральная, д. 1"}});
  PutRow(alien, 4, {{1, "1003"}, {3, "77ALIEN0001"}, {5, "г. Заозёрск, ул. Центральная, д. 2"}});
  // Our settlement and street, another house: still not the account's address.
  PutRow(alien, 5, {{1, "1004"}, {3, "77ALIEN0002"}, {5, "г. Сосновка, ул. Мира, д. 9, кв. 1"}});
  PutRow(alien, 6, {{1, "5005"}, {3, "77ALIEN0003"}, {5, "г. Заозёрск, ул. Центральная, д. 3"}});
  const std::string said = Load("Экспорт ЕЛС.xlsx", {alien});
  EXPECT_TRUE(said.starts_with("1Файл не загружен, данные не внесены: ни одна строка файла не относится к лицевым "
                               "счетам этой базы, пропущено строк: 4"))
      << said;
  EXPECT_TRUE(OnBoard("Строка 3: адрес \"г. Заозёрск, ул. Центральная, д. 1\" не адрес лицевого счета 1001"));
  EXPECT_TRUE(OnBoard("Строка 5: адрес \"г. Сосновка, ул. Мира, д. 9, кв. 1\" не адрес лицевого счета 1004"));
  const std::vector<std::string> ours = {"1001\tOURS-1", "1003\tOURS-3", "1004\tOURS-4"};
  EXPECT_EQ(Sql("select ID, els from fias order by ID"), ours);

  // One row of ours among them: it is taken, the others are listed.
  ExportSheet mixed = alien;
  PutRow(mixed, 7, {{1, "1003"}, {3, "NEW-3"}, {5, "г. Сосновка, ул. Лесная, д. 121"}});
  EXPECT_EQ(Load("Экспорт ЕЛС 2.xlsx", {mixed}),
            "1Шаблон экспорт ЕЛС загружен!\nДобавлено записей  0\nОбновлено 1\nПрочитано строк 5, пропущено 4");
  EXPECT_EQ(Sql("select ID, els from fias order by ID"),
            (std::vector<std::string>{"1001\tOURS-1", "1003\tNEW-3", "1004\tOURS-4"}));
  EXPECT_TRUE(OnBoard("Строка 4: адрес \"г. Заозёрск, ул. Центральная, д. 2\" не адрес лицевого счета 1003"));
}

TEST_F(StateSystemLoad, MeterNumbersGoToTheMeterTheRowNames) {
  Sql("insert into fias (ID, els) values ('1001', 'E1')");
  Sql("insert into fias (ID, els) values ('1002', 'E2')");
  Sql("insert into fias (ID, els) values ('1003', 'E3')");
  Sql("insert into fias (ID, els) values ('1004', 'E4')");
  // 1001: two meters; 1002: one meter without a number; 1003: none; 1004: one meter already numbered.
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_AM_PLOM) values ('1', 'a', 'N-1', '')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_AM_PLOM) values ('1', 'b', 'N-2', '')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_AM_PLOM) values ('2', 'c', '', '')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_AM_PLOM) values ('4', 'd', 'N-4', 'G-4')");
  ExportSheet s;
  auto row = [&](int n, const std::string& own, const std::string& state, const std::string& els) {
    PutRow(s, n, {{1, std::to_string(n - 2)}, {2, own}, {5, state}, {23, els}});
  };
  row(3, "N-2", "G-12", "E1");
  row(4, "N-9", "G-19", "E1");   // two meters, neither numbered so
  row(5, "1002", "G-2", "E2");   // the only meter of its account
  row(6, "N-3", "G-3", "E3");    // no meter
  row(7, "N-4", "G-4", "E4");    // already so
  row(8, "N-5", "G-5", "E5");    // an unknown unified number
  EXPECT_EQ(Load("Экспорт сведений о приборах учета.xlsx", {s}),
            "1Экспорт сведений о приборах учета!\nОбновлено 2\nПрочитано строк 6, пропущено 3");
  EXPECT_EQ(Sql("select ID, IND_COU, VM_AM_PLOM from COUNTS0325 order by ID, IND_COU"),
            (std::vector<std::string>{"1\ta\t", "1\tb\tG-12", "2\tc\tG-2", "4\td\tG-4"}));
  EXPECT_TRUE(OnBoard("Строка 4: у лицевого счета 1001 приборов учета 2, прибора с номером \"N-9\" среди них нет"));
  EXPECT_TRUE(OnBoard("Строка 6: у лицевого счета 1003 нет приборов учета"));
  EXPECT_TRUE(OnBoard("Строка 8: ЕЛС E5 не найден"));
  // An export without data: row 3 is read all the same, and skipped.
  EXPECT_EQ(Load("Экспорт сведений о приборах учета (пустой).xlsx", {{}}),
            "1Экспорт сведений о приборах учета!\nОбновлено 0\nПрочитано строк 1, пропущено 1");
}

TEST_F(StateSystemLoad, HousingObjectsGiveTheHouseCodeAndBothPremisesIds) {
  Sql("insert into fias (ID, fias, UN1, UN2) values ('1002', 'old', 'u1', 'u2')");
  ExportSheet s;
  PutRow(s, 3, {{1, "г. Сосновка, ул. Лесная, д. 12/1"}, {2, "H-12-1"}, {19, "P1"}, {20, "P2"}});
  PutRow(s, 4, {{1, "г. Сосновка, ул. Лесная, д. 121"}, {2, "H-121"}, {19, "Q1"}, {20, ""}});
  PutRow(s, 5, {{1, "г. Сосновка, ул. Мира, д. 7"}, {2, "H-7"}, {19, "R1"}, {20, "R2"}});
  EXPECT_EQ(Load("Объекты жилищного фонда.xlsx", {s}),
            "1Шаблон объекты жилищного фонда загружен!\nДобавлено записей  1\nОбновлено 1\n"
            "Прочитано строк 3, пропущено 1");
  EXPECT_EQ(Sql("select ID, fias, UN1, coalesce(UN2, '-') from fias order by ID"),
            (std::vector<std::string>{"1002\tH-12-1\tP1\tP2", "1003\tH-121\tQ1\t"}));
  EXPECT_TRUE(OnBoard("Строка 5: по адресу \"г. Сосновка, ул. Мира, д. 7\" найдено лицевых счетов: 3"));
  // The same file again changes nothing and says so.
  EXPECT_EQ(Load("Объекты жилищного фонда.xlsx", {s}),
            "1Шаблон объекты жилищного фонда загружен!\nДобавлено записей  0\nОбновлено 0\n"
            "Прочитано строк 3, пропущено 1");
}

TEST_F(StateSystemLoad, AccountsFoundByTheirHouseCodeOrAddress) {
  Sql("insert into fias (ID, fias) values ('1004', 'H-7')");
  Sql("insert into fias (ID, fias) values ('1005', 'H-7')");
  ExportSheet numbers, premises;
  // By the house code stored and the flat; by the address, with the house code; a house without
  // premises number in the middle does not end the file.
  PutRow(numbers, 3, {{3, "L-1005"}});
  PutRow(premises, 3, {{2, "г. Сосновка, ул. Мира, д. 7, кв. 2"}, {3, "H-7"}, {5, "2"}});
  PutRow(numbers, 4, {{3, "L-1003"}});
  PutRow(premises, 4, {{2, "г. Сосновка, ул. Лесная, д. 121"}, {3, "H-121"}, {5, ""}});
  PutRow(numbers, 5, {{3, "L-1001"}});
  PutRow(premises, 5, {{2, "г. Сосновка, ул. Лесная, д. 12А, кв. 5"}, {3, "H-12A"}, {5, "5"}});
  PutRow(numbers, 6, {{3, "L-?"}});
  PutRow(premises, 6, {{2, "г. Сосновка, ул. Мира, д. 7"}, {3, "H-7"}, {5, ""}});
  EXPECT_EQ(Load("Экспорт лицевых счетов, оснований и помещений.xlsx", {numbers, premises}),
            "1Шаблон экспорт лицевых счетов, оснований и помещений загружен!\nДобавлено записей  2\nОбновлено 1\n"
            "Прочитано строк 4, пропущено 1");
  EXPECT_EQ(Sql("select ID, coalesce(fias, '-'), coalesce(els, '-') from fias order by ID"),
            (std::vector<std::string>{"1001\tH-12A\tL-1001", "1003\tH-121\tL-1003", "1004\tH-7\t-",
                                      "1005\tH-7\tL-1005"}));
  EXPECT_TRUE(OnBoard("Строка 6: по адресу \"г. Сосновка, ул. Мира, д. 7\" найдено лицевых счетов: 3"));
}

// Each identity value and meter number past its column, as the database declares it, refuses the file naming
// the row, the field and the width, quoting at most the value's first 40 characters; nothing is written.
TEST_F(StateSystemLoad, ValuesPastTheirColumnRefuseTheFileNamingTheField) {
  Sql("insert into fias (ID, els) values ('1001', 'E1')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_AM_PLOM) values ('1', 'a', 'N-1', '')");
  const std::string g40 = std::string(40, 'g') + "…";
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> cells;  // of row 3, by column
    std::string said;
  };
  for (const Case& c : {
           Case{"house code", {{1, "г. Сосновка, ул. Лесная, д. 121"}, {2, std::string(51, 'g')}},
                "Значение поля \"код дома\" длиннее 50 символов: \"" + g40 + "\""},
           Case{"premises id",
                {{1, "г. Сосновка, ул. Лесная, д. 121"}, {2, "H-121"}, {19, std::string(101, 'g')}},
                "Значение поля \"идентификатор помещения\" длиннее 100 символов: \"" + g40 + "\""},
           Case{"second premises id",
                {{1, "г. Сосновка, ул. Лесная, д. 121"}, {2, "H-121"}, {20, std::string(5000, 'g')}},
                "Значение поля \"идентификатор помещения\" длиннее 100 символов: \"" + g40 + "\""},
       }) {
    SCOPED_TRACE(c.name);
    ExportSheet s;
    PutRow(s, 3, c.cells);
    EXPECT_EQ(Load("Объекты жилищного фонда.xlsx", {s}), "1Файл не загружен, данные не внесены: Строка 3: " + c.said);
  }
  ExportSheet meters;
  PutRow(meters, 3, {{1, "1"}, {2, "N-1"}, {5, std::string(102, 'g')}, {23, "E1"}});
  EXPECT_EQ(Load("Экспорт сведений о приборах учета.xlsx", {meters}),
            "1Файл не загружен, данные не внесены: Строка 3: Значение поля \"номер прибора учета в ГИС ЖКХ\" длиннее "
            "101 символа: \"" + g40 + "\"");
  EXPECT_EQ(Sql("select ID, coalesce(fias, '-'), coalesce(UN1, '-'), coalesce(UN2, '-') from fias"),
            (std::vector<std::string>{"1001\t-\t-\t-"}));
  EXPECT_EQ(Sql("select VM_AM_PLOM from COUNTS0325"), (std::vector<std::string>{""}));
}

// The database refusing the file's writes is told in Russian; the engine's English goes to standard error.
TEST_F(StateSystemLoad, AnEnginesRefusalIsToldInRussianAndItsTextLogged) {
  Sql("alter table fias drop UN2");
  ExportSheet s;
  PutRow(s, 3, {{1, "1003"}, {3, "NEW"}, {5, ""}});
  testing::internal::CaptureStderr();
  const std::string said = Load("ЕЛС.xlsx", {s});
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "1Файл не загружен, данные не внесены: Ошибка базы данных.");
  EXPECT_NE(log.find("UN2"), std::string::npos) << log;
  EXPECT_EQ(Sql("select count(*) from fias"), (std::vector<std::string>{"0"}));
}

TEST_F(StateSystemLoad, AFileThatCannotBeStoredWholeWritesNothing) {
  Sql("insert into fias (ID, els) values ('1003', 'OLD')");
  ExportSheet s;
  PutRow(s, 3, {{1, "1003"}, {3, "NEW"}, {5, ""}});
  PutRow(s, 4, {{1, "1007"}, {3, std::string(21, '7')}, {5, "с. Ивановка, ул. Лесная, д. 3"}});
  EXPECT_EQ(Load("ЕЛС.xlsx", {s}),
            "1Файл не загружен, данные не внесены: Строка 4: Значение поля \"ЕЛС\" длиннее 20 символов: \"" +
                std::string(21, '7') + "\"");
  EXPECT_EQ(Sql("select ID, els from fias"), (std::vector<std::string>{"1003\tOLD"}));

  // A name without any of the phrases: nothing read, the operator asked for an export.
  EXPECT_EQ(Load("выгрузка.xlsx", {s}), "1Укажите шаблон для загрузки данных!");
  // The accounts export needs its second sheet.
  EXPECT_EQ(Load("Экспорт лицевых счетов, оснований и помещений 2.xlsx", {s}).rfind("1Файл не загружен", 0), 0u);
  EXPECT_EQ(Sql("select ID, els from fias"), (std::vector<std::string>{"1003\tOLD"}));

  // A cancelled dialog ends the job without a word.
  driver.Answer("");
  program.jobs.HandOver("36");
  driver.WaitIdle();
  EXPECT_TRUE(driver.Messages().empty());
}

// The walk ends at the first row whose end-test cell is empty; the rows below it that hold anything are not
// read, and are named.
TEST_F(StateSystemLoad, DataInRowThreeOnlyAndAnEmptyIdentityTable) {
  ExportSheet s;
  PutRow(s, 3, {{1, "1001"}, {3, "ONLY"}, {5, "г. Сосновка, ул. Лесная, д. 12 А, кв. 5"}});
  PutRow(s, 5, {{1, "1003"}, {3, "AFTER-GAP"}, {5, "г. Сосновка, ул. Лесная, д. 121"}});
  PutRow(s, 6, {{1, "1007"}, {3, "AFTER-GAP-2"}, {5, "с. Ивановка, ул. Лесная, д. 3"}});
  PutRow(s, 8, {{3, "ALONE"}});
  const std::string unread = "строки 5-6, 8 после пустой строки 4 не загружены";
  EXPECT_EQ(Load("ЕЛС.xlsx", {s}), "1Шаблон экспорт ЕЛС загружен!\nДобавлено записей  1\nОбновлено 0\nПрочитано строк "
                                   "1, пропущено 0\n" + unread);
  EXPECT_EQ(Sql("select ID, els from fias"), (std::vector<std::string>{"1001\tONLY"}));
  EXPECT_TRUE(OnBoard(unread));
  // A row that ends the walk while holding something is named with why it ends there.
  ExportSheet cut;
  PutRow(cut, 3, {{1, "1001"}, {3, "ONLY"}, {5, "г. Сосновка, ул. Лесная, д. 12 А, кв. 5"}});
  PutRow(cut, 4, {{1, "1003"}, {3, "NO-ADDRESS"}});
  EXPECT_TRUE(Load("ЕЛС.xlsx", {cut}).ends_with(
      "\nстрока 4 не загружена: загрузка кончается на строке 4, в ней пуст столбец 5"));
}

// The system writes a meter's number as a number cell: it is stored with every digit, never as the
// "1,23457E+11" a General cell shows, and one stored alike is left as it is.
TEST_F(StateSystemLoad, AMeterNumberWrittenAsANumberIsStoredWithEveryDigit) {
  Sql("insert into fias (ID, els) values ('1002', 'E2')");
  Sql("insert into fias (ID, els) values ('1004', 'E4')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_AM_PLOM) values ('2', 'c', '', '')");
  Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_AM_PLOM) values ('4', 'd', 'N-4', '737625066765')");
  ExportSheet s;
  PutRow(s, 3, {{1, "1"}, {23, "E2"}});
  s[{3, 5}] = ExportCell::Number(123456789012.0);
  PutRow(s, 4, {{1, "2"}, {2, "N-4"}, {23, "E4"}});
  s[{4, 5}] = ExportCell::Number(737625066765.0);
  EXPECT_EQ(Load("Экспорт сведений о приборах учета.xlsx", {s}),
            "1Экспорт сведений о приборах учета!\nОбновлено 1\nПрочитано строк 2, пропущено 0");
  EXPECT_EQ(Sql("select ID, VM_AM_PLOM from COUNTS0325 order by ID"),
            (std::vector<std::string>{"2\t123456789012", "4\t737625066765"}));
}

}  // namespace
}  // namespace tv::state_exports::test
