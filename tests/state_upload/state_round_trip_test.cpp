// The state system's identifiers taken in from its export workbooks and given back in its import templates,
// on one program folder: each value the download stores is checked in the database, and each template the
// upload fills is read back, so that what went in comes out in the row of its account and in its column.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "platform/office/workbook.h"
#include "state_exports/export_workbook.h"
#include "upload_template.h"

namespace tv::panels::test {
namespace {

namespace fs = std::filesystem;
using state_exports::test::ExportSheet;
using state_exports::test::PutRow;
using state_exports::test::WriteExportWorkbook;
using Rows = std::vector<std::vector<std::string>>;

// The export rows of an account no one knows: its address matches nothing, its unified number no row.
constexpr const char* kUnknownAddress = "г. Сосновка, ул. Мира, д. 99";

class StateRoundTrip : public PanelFixture {
 protected:
  StateRoundTrip() {
    Sql("delete from np");
    Sql("delete from ulic");
    Sql("insert into np (ID, name) values (1, 'Сосновка')");
    Sql("insert into ulic (ID, kod, name, punkt) values (1, '1', 'Лесная', '1')");
    Sql("insert into ulic (ID, kod, name, punkt) values (2, '2', 'Мира', '1')");
    // 1001: Лесная 12А flat 5 with two meters; 1002: Лесная 12/1 with one; 1003: Лесная 121 without any.
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, NPI, ULI, DOM, KORP, KV, KVI, K_CHEL, SALDO) values "
        "('1', '1001', 'Иванов Иван Иванович', 'Лесная 12А-5', 'Сосновка', 'Лесная', '12', 'А', '5', 5, '3', 250.5)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, NPI, ULI, DOM, KORP, KV, KVI, K_CHEL, SALDO) values "
        "('2', '1002', 'Петров Пётр', 'Лесная 12/1', 'Сосновка', 'Лесная', '12', '1', '', 0, '1', 80)");
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, NPI, ULI, DOM, KORP, KV, KVI, K_CHEL, SALDO) values "
        "('3', '1003', 'Сидоров', 'Лесная 121', 'Сосновка', 'Лесная', '121', '', '', 0, '2', 10)");
    Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK, DATA_POKK, VM_DK) values "
        "('1', 'a', 'N-1', '90', '100', '20.03.2025', '15.03.2031')");
    Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK, DATA_POKK, VM_DK) values "
        "('1', 'b', 'N-2', '50', '55', '21.03.2025', '01.06.2030')");
    Sql("insert into COUNTS0325 (ID, IND_COU, VM_NOMER, VM_POKN, VM_POKK, DATA_POKK, VM_DK) values "
        "('2', 'c', 'N-3', '6', '7', '22.03.2025', '29.02.2032')");
    Sql("delete from last");
    Sql("insert into last (ogrn, kpp, usl, iddog, datadog, bik, rc) values "
        "('1027700000001', '770101001', 'Холодное водоснабжение', 'ДОГ-7', '01.01.2020', '044525225', "
        "'40702810000000000001')");
  }

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }

  std::string Run(const std::string& job, const fs::path& file) {
    driver.Answer(file.string());
    program.jobs.HandOver(job);
    driver.WaitIdle();
    const auto said = driver.Messages();
    return said.empty() ? std::string() : said.back();
  }
  std::string Download(const std::string& name, const std::vector<ExportSheet>& sheets) {
    WriteExportWorkbook(dir.Path() / name, sheets);
    return Run("36", dir.Path() / name);
  }
  // Fills a fresh template of the kind; the file to read back.
  fs::path Upload(const std::string& name, int sheets, int header_rows, const std::string& said) {
    const fs::path file = dir.Path() / name;
    WriteUploadTemplate(file, sheets, header_rows);
    EXPECT_EQ(Run("40", file), said);
    return file;
  }

  // The columns asked of rows first..last of a sheet, as the cells' texts.
  static Rows Columns(const fs::path& file, int sheet, int first, int last, const std::vector<int>& columns) {
    int width = 0;
    for (int c : columns) width = std::max(width, c);
    const auto texts = office::Workbook::Open(file)->Worksheets(sheet).Range(first, 1, last, width).Texts();
    Rows out;
    for (const auto& row : texts) {
      std::vector<std::string> picked;
      for (int c : columns) picked.push_back(row.at(static_cast<size_t>(c - 1)));
      out.push_back(std::move(picked));
    }
    return out;
  }

  bool OnBoard(const std::string& line) {
    const int count = std::stoi(Show("Memo1", "LineCount"));
    for (int i = 0; i < count; ++i)
      if (Show("Memo1", "Lines[" + std::to_string(i) + "]") == line) return true;
    return false;
  }

  // The three exports the state system issues, taken in one after another.
  void DownloadAll() {
    ExportSheet houses;
    PutRow(houses, 3, {{1, "г. Сосновка, ул. Лесная, д. 12А, кв. 5"}, {2, "H-12A"}, {19, "P1-1001"}, {20, "P2-1001"}});
    PutRow(houses, 4, {{1, "г. Сосновка, ул. Лесная, д. 12/1"}, {2, "H-12-1"}, {19, "P1-1002"}, {20, ""}});
    PutRow(houses, 5, {{1, "г. Сосновка, ул. Лесная, д. 121"}, {2, "H-121"}});
    PutRow(houses, 6, {{1, kUnknownAddress}, {2, "H-99"}, {19, "P1-9999"}});
    EXPECT_EQ(Download("Объекты жилищного фонда.xlsx", {houses}),
              "1Шаблон объекты жилищного фонда загружен!\nДобавлено записей  3\nОбновлено 0\n"
              "Прочитано строк 4, пропущено 1");
    EXPECT_TRUE(OnBoard("Строка 6: по адресу \"" + std::string(kUnknownAddress) + "\" лицевой счет не найден"));

    ExportSheet numbers;
    PutRow(numbers, 3, {{1, "1001"}, {3, "ELS-1001"}, {5, "г. Сосновка, ул. Лесная, д. 12А, кв. 5"}});
    PutRow(numbers, 4, {{1, "1002"}, {3, "ELS-1002"}, {5, "г. Сосновка, ул. Лесная, д. 12/1"}});
    PutRow(numbers, 5, {{1, "1003"}, {3, "ELS-1003"}, {5, "г. Сосновка, ул. Лесная, д. 121"}});
    PutRow(numbers, 6, {{1, "9999"}, {3, "ELS-9999"}, {5, kUnknownAddress}});
    EXPECT_EQ(Download("Экспорт ЕЛС.xlsx", {numbers}),
              "1Шаблон экспорт ЕЛС загружен!\nДобавлено записей  0\nОбновлено 3\nПрочитано строк 4, пропущено 1");

    // The two-meter account's row names its second meter by its own number.
    ExportSheet meters;
    PutRow(meters, 3, {{1, "1"}, {2, "N-2"}, {5, "G-N2"}, {23, "ELS-1001"}});
    PutRow(meters, 4, {{1, "2"}, {2, "N-3"}, {5, "G-N3"}, {23, "ELS-1002"}});
    PutRow(meters, 5, {{1, "3"}, {2, "N-7"}, {5, "G-N7"}, {23, "ELS-9999"}});
    EXPECT_EQ(Download("Экспорт сведений о приборах учета.xlsx", {meters}),
              "1Экспорт сведений о приборах учета!\nОбновлено 2\nПрочитано строк 3, пропущено 1");
    EXPECT_TRUE(OnBoard("Строка 5: ЕЛС ELS-9999 не найден"));
  }
};

TEST_F(StateRoundTrip, IdentifiersTakenInComeOutInTheirAccountsRows) {
  DownloadAll();
  // Stored: the unknown account nowhere, house 12/1 apart from house 121, the meter number on the meter named.
  EXPECT_EQ(Sql("select ID, fias, els, coalesce(UN1, '-'), coalesce(UN2, '-') from fias order by ID"),
            (std::vector<std::string>{"1001\tH-12A\tELS-1001\tP1-1001\tP2-1001", "1002\tH-12-1\tELS-1002\tP1-1002\t",
                                      "1003\tH-121\tELS-1003\t\t"}));
  EXPECT_EQ(Sql("select ID, IND_COU, coalesce(VM_AM_PLOM, '-') from COUNTS0325 order by ID, IND_COU"),
            (std::vector<std::string>{"1\ta\t-", "1\tb\tG-N2", "2\tc\tG-N3"}));

  // Readings: each account under the meter the system numbered, with that meter's reading and date.
  const fs::path readings = Upload("Шаблон импорта показаний ИПУ.xlsx", 1, 1,
                                   "1Шаблон импорта показаний ИПУ выгружен!\nДобавлено записей  2");
  EXPECT_EQ(Columns(readings, 1, 2, 4, {1, 2, 3, 5, 8}),
            (Rows{{"Лесная 12А-5", "G-N2", "Холодная вода", "55", "21.03.2025"},
                  {"Лесная 12/1", "G-N3", "Холодная вода", "7", "22.03.2025"},
                  {"", "", "", "", ""}}));

  // Meter information: the account's first meter, the premises id the house export gave, the unified number.
  const fs::path meters = Upload("Шаблон импорта сведений о ПУ.xlsx", 1, 1,
                                 "1Шаблон импорта сведений о ПУ выгружен!\nДобавлено записей  2");
  EXPECT_EQ(Columns(meters, 1, 2, 4, {2, 6, 7, 8, 10, 19, 23, 33}),
            (Rows{{"N-1", "Лесная 12А-5", "", "P2-1001", "ELS-1001", "100", "15.03.2025", ""},
                  {"N-3", "Лесная 12/1", "P1-1002", "", "ELS-1002", "7", "28.02.2026", "G-N3"},
                  {"", "", "", "", "", "", "", ""}}));

  // Personal accounts: number and unified number on sheet 1, address and house code on sheet 2.
  const fs::path accounts =
      Upload("Шаблон импорта ЛС.xlsx", 3, 2, "1Шаблон импорта ЛС выгружен!\nДобавлено записей  3");
  EXPECT_EQ(Columns(accounts, 1, 3, 6, {1, 2, 3, 7, 8, 9, 21}),
            (Rows{{"1", "1001", "ELS-1001", "Иванов", "Иван", "Иванович", "3"},
                  {"2", "1002", "ELS-1002", "Петров", "", "Пётр", "1"},
                  {"3", "1003", "ELS-1003", "", "", "Сидоров", "2"},
                  {"", "", "", "", "", "", ""}}));
  EXPECT_EQ(Columns(accounts, 2, 3, 6, {1, 2, 3, 4, 5}),
            (Rows{{"1", "Лесная 12А-5", "H-12A", "Жилое помещение", "5"},
                  {"2", "Лесная 12/1", "H-12-1", "", ""},
                  {"3", "Лесная 121", "H-121", "", ""},
                  {"", "", "", "", ""}}));

  // Payment documents: one document per account, its id the same on every sheet, the meters' sheet only for
  // the accounts with a meter.
  const fs::path documents = Upload("Шаблон импорта платежных документов.xlsx", 9, 3,
                                    "1Шаблон импорта платежных документов выгружен!\nДобавлено записей  3");
  const Rows heads = Columns(documents, 1, 4, 7, {1, 3, 4, 14});
  const Rows payees = Columns(documents, 9, 2, 5, {1, 2, 5, 8});
  const Rows services = Columns(documents, 2, 4, 7, {1, 4, 37});
  const Rows readings_of = Columns(documents, 3, 3, 5, {1, 2, 3});
  const std::vector<std::string> kods = {"1001", "1002", "1003"};
  const std::vector<std::string> balances = {"250,50", "80,00", "10,00"};
  for (size_t i = 0; i < kods.size(); ++i) {
    SCOPED_TRACE(kods[i]);
    const std::string doc = heads[i][1];
    EXPECT_TRUE(std::regex_match(doc, std::regex("D" + kods[i] + "[0-9]{13}"))) << doc;
    EXPECT_EQ(heads[i], (std::vector<std::string>{"ELS-" + kods[i], doc, "03.2025", balances[i]}));
    EXPECT_EQ(payees[i], (std::vector<std::string>{doc, std::to_string(i + 1), kods[i], balances[i]}));
    EXPECT_EQ(services[i], (std::vector<std::string>{doc, i < 2 ? "Прибор учета" : "Норматив", std::to_string(i + 1)}));
  }
  EXPECT_EQ(heads[3], (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(readings_of, (Rows{{heads[0][1], "aN-1", "90"}, {heads[1][1], "cN-3", "6"}, {"", "", ""}}));
  EXPECT_EQ(payees[3], (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(StateRoundTrip, AccountsExportFindsAccountsByHouseCodeAndFlatOrByAddress) {
  ExportSheet houses;
  PutRow(houses, 3, {{1, "г. Сосновка, ул. Лесная, д. 12А, кв. 5"}, {2, "H-12A"}});
  PutRow(houses, 4, {{1, "г. Сосновка, ул. Лесная, д. 121"}, {2, "H-121"}});
  EXPECT_EQ(Download("Объекты жилищного фонда.xlsx", {houses}),
            "1Шаблон объекты жилищного фонда загружен!\nДобавлено записей  2\nОбновлено 0\n"
            "Прочитано строк 2, пропущено 0");
  // The first account by the house code stored and its flat, the second by its address (house 12/1, whose
  // code no row holds yet), the third by nothing.
  ExportSheet numbers, premises;
  PutRow(numbers, 3, {{3, "ELS-C1"}});
  PutRow(premises, 3, {{2, "г. Сосновка, ул. Лесная, д. 12А, кв. 5"}, {3, "H-12A"}, {5, "5"}});
  PutRow(numbers, 4, {{3, "ELS-C2"}});
  PutRow(premises, 4, {{2, "г. Сосновка, ул. Лесная, д. 12/1"}, {3, "H-12-1"}});
  PutRow(numbers, 5, {{3, "ELS-C9"}});
  PutRow(premises, 5, {{2, kUnknownAddress}, {3, "H-99"}, {5, "1"}});
  EXPECT_EQ(Download("Экспорт лицевых счетов, оснований и помещений.xlsx", {numbers, premises}),
            "1Шаблон экспорт лицевых счетов, оснований и помещений загружен!\nДобавлено записей  1\nОбновлено 1\n"
            "Прочитано строк 3, пропущено 1");
  EXPECT_EQ(Sql("select ID, fias, coalesce(els, '-') from fias order by ID"),
            (std::vector<std::string>{"1001\tH-12A\tELS-C1", "1002\tH-12-1\tELS-C2", "1003\tH-121\t-"}));

  // Only the accounts that took a unified number are given back, each with its house code.
  const fs::path accounts =
      Upload("Шаблон импорта ЛС.xlsx", 3, 2, "1Шаблон импорта ЛС выгружен!\nДобавлено записей  2");
  EXPECT_EQ(Columns(accounts, 1, 3, 5, {1, 2, 3}),
            (Rows{{"1", "1001", "ELS-C1"}, {"2", "1002", "ELS-C2"}, {"", "", ""}}));
  EXPECT_EQ(Columns(accounts, 2, 3, 5, {1, 2, 3, 4, 5}),
            (Rows{{"1", "Лесная 12А-5", "H-12A", "Жилое помещение", "5"},
                  {"2", "Лесная 12/1", "H-12-1", "", ""},
                  {"", "", "", "", ""}}));
}

}  // namespace
}  // namespace tv::panels::test
