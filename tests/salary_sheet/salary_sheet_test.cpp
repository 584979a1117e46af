// The controllers' salary sheet (job 9) run from its panel on a month of six accounts: the save dialog
// answered by the driver, the saved .xls read back through the workbook engine after LibreOffice has
// turned it into .xlsx again, so that the formulas' results are LibreOffice's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "memtable/rows.h"
#include "panel_fixture.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/os/workstation_format.h"
#include "support/temp_dir.h"
#include "worker/edits/reassignment.h"

namespace tv::panels::test {
namespace {

constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;

// From the main menu to the salary item, the panel opened, then from its first field down to the run command.
constexpr const char* kSalaryItem = "key Down x3\nkey Enter\nkey Down x2\n";
constexpr const char* kOpenPanel = "key Down x3\nkey Enter\nkey Down x2\nkey Enter\n";
constexpr const char* kDownToRun = "key Enter x5\nkey Enter\n";

class SalarySheet : public PanelFixture {
 protected:
  SalarySheet() {
    std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / "zp.xlsx", dir.Path() / "zp.xlsx");
    // A controller with id 0 and one without accounts get no row; the others keep the book's order.
    tv::testing::Load(program.tables.KontMemTable, {{"ID", F}, {"NAME", T}, {"TEL", T}},
                      {{0.0, "Без контролёра", ""}, {1.0, "Петрова Анна Сергеевна", ""},
                       {3.0, "Новиков Пётр", ""}, {2.0, "Козлов Игорь", ""}});
    struct Account {
      const char *id, *kont;
    };
    for (Account a : {Account{"1", "1"}, {"2", "1"}, {"3", "01"}, {"4", "2"}, {"5", "0"}, {"6", ""}})
      Sql("insert into KART0325 (ID, KOD, KONT) values ('" + std::string(a.id) + "', '10" + a.id + "', '" + a.kont +
          "')");
    for (const char* id : {"1", "4", "5"}) Sql("insert into COUNTS0325 (ID, VM_POKK) values ('" + std::string(id) + "', '1')");
    // Account 2's quantities sum to zero, account 3 has none.
    for (auto [id, kol] : {std::pair{"1", 5.0}, {"1", 3.0}, {"2", 2.0}, {"2", -2.0}, {"4", 4.0}, {"5", 1.0}})
      Sql("insert into NACH0325 (ID, KOL, SUMMA, PR_NACH) values ('" + std::string(id) + "', " + std::to_string(kol) +
          ", 10, '1')");
    struct Payment {
      const char *id, *kind;
      double summa;
      const char* user;
    };
    for (Payment pay : {Payment{"1", "а", 1000, "Смирнова"}, {"1", "а", -100, "Смирнова"}, {"1", "а", 700, "Vned"},
                        {"1", "о", 500, "Смирнова"}, {"1", "в", 300, "Смирнова"}, {"1", "б", 50, "Смирнова"},
                        {"4", "а", 150000, "Смирнова"}, {"4", "о", 1000, "Смирнова"}, {"5", "а", 999, "Смирнова"}})
      Sql("insert into PLAT0325 (ID, SUMMA, PR_SUB, RAB_M) values ('" + std::string(pay.id) + "', " +
          std::to_string(pay.summa) + ", '" + pay.kind + "', '" + pay.user + "')");
    program.g.polzovatel = "Смирнова Е.В.";
    program.g.polzovateld = "Инженер";
  }

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }

  // The sheet saved at `xls`, as the workbook engine reads it once LibreOffice has made it .xlsx again.
  office::Worksheet& Saved(const std::filesystem::path& xls) {
    EXPECT_TRUE(std::filesystem::exists(xls)) << xls;
    const auto xlsx = back_.Path() / "zp.xlsx";
    office::LibreOffice::Shared().Convert(xls, xlsx, office::FileFormat::Xlsx);
    book_ = office::Workbook::Open(xlsx);
    return book_->ActiveSheet();
  }

  // Runs the panel to its run command with `typing` in its fields, then Enter with the dialog's answer.
  std::string RunSheet(const std::string& typing, const std::filesystem::path& answer) {
    return Run(std::string(kOpenPanel) + typing + "answer " + answer.string() + "\nkey Enter\nwait idle\nmessages\n");
  }

  std::filesystem::path SheetPath() const { return saved_.Path() / "Март 2025.xls"; }

 private:
  tv::test::TempDir back_, saved_;
  std::unique_ptr<office::Workbook> book_;
};

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

double Number(office::Worksheet& sheet, int row, int col) { return sheet.Cells(row, col).Value().AsNumber().value_or(-1); }

TEST_F(SalarySheet, TwoControllersWithTheirCountsPaymentsAndFormulas) {
  program.tables.KartMemTable.SetFilter("id='7'");
  program.tables.KartMemTable.SetFiltered(true);
  EXPECT_EQ(RunSheet(kDownToRun, SheetPath()), "1Ведомость сохранена: " + SheetPath().string() + "\n");
  office::Worksheet& sheet = Saved(SheetPath());
  EXPECT_EQ(sheet.Cells(3, 1).Text(), "Март 2025");
  EXPECT_EQ(sheet.Cells(5, 12).Text(), "5% от сбора");

  // Row 6: accounts 1 to 3 (the controller's id written "01" counts as 1); one metered, one charged.
  // Payments of the controllers' kind 1000 - 100 (the reversal takes its count back), the service
  // user's 700 and the correction left out; 800 in two payments through the cash desk and the bank.
  EXPECT_EQ(sheet.Cells(6, 1).Text(), "Петрова Анна Сергеевна");
  const std::vector<double> first = {3, 1, 2, 2, 33.33, 1700, 900, 0, 800, 2};
  for (int col = 2; col <= 11; ++col) EXPECT_DOUBLE_EQ(Number(sheet, 6, col), first[col - 2]) << col;
  EXPECT_EQ(sheet.Formula({6, 12}), "=H6/100*5");
  EXPECT_EQ(sheet.Formula({6, 13}), "=(K6+I6)/(B6/5000)");
  EXPECT_EQ(sheet.Formula({6, 14}), "=F6*150");
  EXPECT_EQ(sheet.Formula({6, 15}), "=IF(H6>100000,5000,0)");
  EXPECT_EQ(sheet.Formula({6, 17}), "=SUM(L6:P6)");
  EXPECT_NEAR(Number(sheet, 6, 17), 45 + 2 / (3.0 / 5000) + 33.33 * 150, 1e-6);

  // Row 7: account 4, collected above 100000, so the salary applies.
  EXPECT_EQ(sheet.Cells(7, 1).Text(), "Козлов Игорь");
  const std::vector<double> second = {1, 1, 0, 0, 100, 151000, 150000, 1, 1000, 1};
  for (int col = 2; col <= 11; ++col) EXPECT_DOUBLE_EQ(Number(sheet, 7, col), second[col - 2]) << col;
  EXPECT_DOUBLE_EQ(Number(sheet, 7, 15), 5000);
  EXPECT_DOUBLE_EQ(Number(sheet, 7, 16), 0);

  EXPECT_EQ(sheet.Cells(8, 1).Text(), "Итого: ");
  EXPECT_TRUE(sheet.Cells(8, 1).MergeCells());
  EXPECT_EQ(sheet.Formula({8, 17}), "=SUM(Q6:Q7)");
  EXPECT_NEAR(Number(sheet, 8, 17), Number(sheet, 6, 17) + Number(sheet, 7, 17), 1e-6);
  EXPECT_EQ(sheet.Cells(9, 1).Text(), "");
  EXPECT_EQ(sheet.Cells(10, 1).Text(),
            "Инженер ______________ Смирнова Е.В. " + os::FormatDateTime("dd.mm.yyyy", os::Today()));
  EXPECT_EQ(sheet.Cells(12, 1).Text(),
            "Доплата производится в следующем порядке: 100% обход по снятию показаний доплата в размере  15000, "
            "100% обход по сбору денежных средств доплата в размере 5000, 5 процент от общей суммы собранной кон-ом "
            "за месяц, 5000 оклад при сборе денежных средств свыше 100000, выявление несанкционированных подключений "
            "2000. ");
  EXPECT_TRUE(sheet.Cells(16, 16).MergeCells());

  // The job read the month on its own: the screen's accounts keep their filter, no work file was written.
  EXPECT_EQ(program.tables.KartMemTable.Filter(), "id='7'");
  EXPECT_TRUE(program.tables.KartMemTable.Filtered());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "buf.xls"));
  EXPECT_EQ(program.documents.Ap(), nullptr);
}

TEST_F(SalarySheet, RulesEnterTheFormulasAsNumbersWithAPoint) {
  // 150 for a full round of readings is 1.5 per per cent; a per cent typed with a comma.
  EXPECT_EQ(RunSheet("key End\nkey Backspace x5\ntype 150\nkey Enter\nkey Enter\ntype 2,5\nkey Enter x3\nkey Enter\n", SheetPath()),
            "1Ведомость сохранена: " + SheetPath().string() + "\n");
  office::Worksheet& sheet = Saved(SheetPath());
  EXPECT_EQ(sheet.Formula({6, 14}), "=F6*1.5");
  EXPECT_EQ(sheet.Formula({6, 12}), "=H6/100*2.5");
  EXPECT_EQ(sheet.Cells(5, 12).Text(), "2,5% от сбора");
  EXPECT_DOUBLE_EQ(Number(sheet, 6, 12), 22.5);
}

TEST_F(SalarySheet, ARuleThatIsNoNumberOrACollectionBonusOfZeroIsRefusedInItsField) {
  struct Case {
    const char* typing;  // from the first field
    const char* field;
    const char* message;
  };
  ASSERT_EQ(Run(kSalaryItem), "");
  for (const Case& c : {Case{"key Down\ntype 0\nkey Enter x4\nkey Enter\n", "Edit91",
                             "1Доплата за обход по сбору денежных средств не может быть равна 0"},
                        Case{"key Down x2\ntype пять\nkey Enter x3\nkey Enter\n", "Edit92",
                             "1Условие доплаты не число: \"пять\""}}) {
    EXPECT_EQ(Run("key Enter\n" + std::string(c.typing) + "key Enter\nget focusPr\nget focus\nfocused\nmessages\nkey Esc\n"),
              std::string("focusPr=\nfocus=431\n") + c.field + "\n" + c.message + "\n")
        << c.field;
  }
}

TEST_F(SalarySheet, ACancelledDialogSavesNothingAndSaysNothing) {
  EXPECT_EQ(RunSheet(kDownToRun, ""), "");
  EXPECT_TRUE(std::filesystem::is_empty(SheetPath().parent_path()));
  EXPECT_EQ(program.documents.Ap(), nullptr);
  EXPECT_EQ(Get("focus"), "432");
}

// The operator names the sheet after its template in the program folder: the .xls is written under its
// own extension beside the template, which stays as it was, and the next run still fills it.
TEST_F(SalarySheet, ASheetNamedAfterItsTemplateNeverReplacesIt) {
  const std::string template_bytes = Bytes(dir.Path() / "zp.xlsx");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // The second run's sheet replaces the first one's on the operator's yes.
    EXPECT_EQ(RunSheet(std::string(kDownToRun) + (run == 0 ? "" : "replace yes\n"), dir.Path() / "zp.xlsx"), "1Ведомость сохранена: " + (dir.Path() / "zp.xls").string() + "\n");
    EXPECT_EQ(Bytes(dir.Path() / "zp.xlsx"), template_bytes);
    EXPECT_EQ(Saved(dir.Path() / "zp.xls").Cells(6, 1).Text(), "Петрова Анна Сергеевна");
  }
}

// A name in the folder of the cash-desk blanks is refused before the sheet is filled: nothing is written.
TEST_F(SalarySheet, ASheetNamedIntoTheBlanksFolderIsRefusedInWords) {
  EXPECT_EQ(RunSheet(kDownToRun, dir.Path() / "sh" / "ведомость"),
            "1Ведомость не сохранена: Папка sh программы хранит бланки выгрузки для кассового центра, выберите "
            "другое имя или папку\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "sh"));
  EXPECT_EQ(program.documents.Ap(), nullptr);
}

TEST_F(SalarySheet, NoControllerRowsGiveATotalOfZero) {
  Sql("update KART0325 set KONT = '0'");
  EXPECT_EQ(RunSheet(kDownToRun, SheetPath()), "1Ведомость сохранена: " + SheetPath().string() + "\n");
  office::Worksheet& sheet = Saved(SheetPath());
  EXPECT_EQ(sheet.Cells(6, 1).Text(), "Итого: ");
  EXPECT_EQ(sheet.Formula({6, 17}), "");
  EXPECT_DOUBLE_EQ(Number(sheet, 6, 17), 0);
}

TEST_F(SalarySheet, ThePeriodFieldChoosesAMonthThatExists) {
  struct Case {
    const char* typed;
    const char* shown;  // Edit95 afterwards
    const char* message;
    const char* focus;
    const char* month;  // the selected month
  };
  for (const Case& c : {Case{"3.2024", "03.2025", "1Неверно указана дата периода!", "432", "k0325"},
                        {"14.2024", "03.2025", "1Неверно указана дата периода!", "431", "k0325"},
                        {"05.2025", "03.2025", "1Исправлена указанная дата периода!", "432", "k0325"},
                        {"12,2024", "02.2025", "1Исправлена указанная дата периода!", "432", "k0225"},
                        {"01.2020", "11.2024", "1Исправлена указанная дата периода!", "432", "k1124"},
                        {"02.2025", "02.2025", "", "432", "k0225"}}) {
    if (Get("focus") != "43") {
      ASSERT_EQ(Run(kSalaryItem), "");
    }
    SelectMonth("k0325");
    EXPECT_EQ(Run("key Enter\nkey Down x5\ntype " + std::string(c.typed) + "\nkey Enter\nshow Edit95\nget focus\n"
                                                                           "messages\nkey Esc\n"),
              std::string("Edit95.Text=") + c.shown + "\nfocus=" + c.focus + "\n" +
                  (*c.message ? std::string(c.message) + "\n" : std::string()))
        << c.typed;
    EXPECT_EQ(SelectedMonth(), c.month) << c.typed;
  }
}

}  // namespace
}  // namespace tv::panels::test

namespace tv::panels::test {
namespace {

// The reassignment on the same month: the screen's copy of the accounts takes the values written,
// keeping its filter, and the message memo counted the selection first.
TEST_F(SalarySheet, ReassignmentGivesTheScreensAccountsTheWrittenValuesAndKeepsTheirFilter) {
  auto accounts = program.db.PassTable.Open({"select * from KART0325", {}});
  program.tables.KartMemTable.LoadFrom(*accounts);
  accounts.reset();
  program.tables.KartMemTable.SetFilter("id='3'");
  program.tables.KartMemTable.SetFiltered(true);
  // The controller "Петр" selects accounts 1 to 3; the new house is 9.
  EXPECT_EQ(Run("key Down x3\nkey Enter\nkey Enter\ntype Петр\nkey Right\nkey Down x4\ntype 9\nkey Enter\nkey Enter\n"
                "wait idle\nmessages\n"),
            "1Присвоено значение лицевым счетам: 3\n");
  EXPECT_EQ(Sql("select id, dom, adr from KART0325 where dom = '9' order by id"),
            (std::vector<std::string>{"1\t9\t д.9", "2\t9\t д.9", "3\t9\t д.9"}));
  MemTable& screen = program.tables.KartMemTable;
  auto hold = screen.Hold();
  EXPECT_EQ(screen.Filter(), "id='3'");
  EXPECT_TRUE(screen.Filtered());
  ASSERT_EQ(screen.RecordCount(), 1);
  EXPECT_EQ(screen.FieldByName("dom").AsString(), "9");
  EXPECT_EQ(screen.FieldByName("adr").AsString(), " д.9");
  const auto memo = program.loop.Invoke([this] { return program.form.Memo1.Lines(); });
  ASSERT_FALSE(memo.empty());
  EXPECT_EQ(memo.back(), "Выбрано лицевых счетов: 3");
}

// A new settlement and street move the accounts written to their places in the screen's address order,
// every value given to each; an account the screen does not hold is passed over, and the screen's filter
// applies to the rows it takes back.
TEST(ReassignmentMirror, WrittenAccountsTakeTheirValuesAndTheirPlaceInTheAddressOrder) {
  data::Tables screen_tables;
  MemTable& screen = screen_tables.KartMemTable;  // on the address order, as the screen keeps it
  std::vector<Column> columns;
  for (const char* name : {"ID", "NPI", "NP", "ULI", "KOD_UL", "DOM", "DOMI", "KORP", "KVI", "KONT", "RAUTE", "ADR"})
    columns.push_back({name, std::string_view(name) == "DOMI" || std::string_view(name) == "KVI" ? FieldType::Float
                                                                                              : FieldType::Text});
  auto row = [](const char* id, const char* npi, const char* uli, double domi) {
    return std::vector<Value>{Value(id), Value(npi), Value("1"), Value(uli), Value("5"), Value(std::to_string(int(domi))),
                              Value(domi), Value(""), Value(1.0), Value("7"), Value("2"), Value("")};
  };
  tv::testing::Load(screen, columns,
                    {row("1", "Ключи", "Северная", 1), row("2", "Сосновка", "Лесная", 2),
                     row("3", "Ключи", "Южная", 3), row("4", "Березовка", "Мира", 4), row("5", "Ключи", "Победы", 5)});
  screen.SetFilter("kont = '7'");
  screen.SetFiltered(true);

  panels::NewValues values;
  values.settlement = panels::NewValues::Settlement{"9", "Азово"};
  values.street = panels::NewValues::Street{"33", "Садовая"};
  values.kont = "8";
  worker::MirrorReassignment(screen, values,
                             {{"5", "Азово ул. Садовая д.5"}, {"2", "Азово ул. Садовая д.2"}, {"77", "нет"}});

  auto hold = screen.Hold();
  EXPECT_EQ(screen.Filter(), "kont = '7'");
  EXPECT_TRUE(screen.Filtered());
  EXPECT_EQ(screen.RecordCount(), 3);  // 2 and 5 went to another controller
  screen.SetFiltered(false);
  std::vector<std::string> order;
  for (screen.First(); !screen.Eof(); screen.Next())
    order.push_back(screen.FieldByName("id").AsString() + " " + screen.FieldByName("npi").AsString() + " " +
                    screen.FieldByName("np").AsString() + " " + screen.FieldByName("uli").AsString() + " " +
                    screen.FieldByName("kod_ul").AsString() + " " + screen.FieldByName("kont").AsString() + " " +
                    screen.FieldByName("adr").AsString());
  EXPECT_EQ(order, (std::vector<std::string>{"2 Азово 9 Садовая 33 8 Азово ул. Садовая д.2",
                                             "5 Азово 9 Садовая 33 8 Азово ул. Садовая д.5", "4 Березовка 1 Мира 5 7 ",
                                             "1 Ключи 1 Северная 5 7 ", "3 Ключи 1 Южная 5 7 "}));
  EXPECT_EQ(screen.RecordCount(), 5);  // the account not on the screen was not added
}

// Thousands of accounts written, half of them moved to another settlement: each has its values and the
// screen's rows stand in address order.
TEST(ReassignmentMirror, ThousandsOfAccountsStandInTheAddressOrderToo) {
  data::Tables screen_tables;
  MemTable& screen = screen_tables.KartMemTable;
  std::vector<std::vector<Value>> rows;
  std::vector<worker::WrittenAccount> written;
  for (int i = 0; i < 5000; ++i) {
    const std::string id = std::to_string(i);
    rows.push_back({Value(id), Value(i % 3 ? "Ключи" : "Сосновка"), Value("1"), Value("Лесная"), Value("5"),
                    Value(std::to_string(i % 97)), Value(double(i % 97)), Value(""), Value(double(i)), Value("7"),
                    Value("2"), Value("")});
    if (i % 2) written.push_back({id, "Азово " + id});
  }
  std::vector<Column> columns;
  for (const char* name : {"ID", "NPI", "NP", "ULI", "KOD_UL", "DOM", "DOMI", "KORP", "KVI", "KONT", "RAUTE", "ADR"})
    columns.push_back({name, std::string_view(name) == "DOMI" || std::string_view(name) == "KVI" ? FieldType::Float
                                                                                              : FieldType::Text});
  tv::testing::Load(screen, columns, std::move(rows));
  panels::NewValues values;
  values.settlement = panels::NewValues::Settlement{"9", "Азово"};
  worker::MirrorReassignment(screen, values, written);

  auto hold = screen.Hold();
  ASSERT_EQ(screen.RecordCount(), 5000);
  std::tuple<std::string, double, double> last{"", -1, -1};
  int moved = 0;
  for (screen.First(); !screen.Eof(); screen.Next()) {
    const int id = std::stoi(screen.FieldByName("id").AsString());
    const std::tuple<std::string, double, double> key{screen.FieldByName("npi").AsString(),
                                                      screen.FieldByName("domi").AsFloat(),
                                                      screen.FieldByName("kvi").AsFloat()};
    EXPECT_LE(last, key) << id;
    last = key;
    EXPECT_EQ(std::get<0>(key) == "Азово", id % 2 == 1) << id;
    if (id % 2) {
      ++moved;
      EXPECT_EQ(screen.FieldByName("adr").AsString(), "Азово " + std::to_string(id));
      EXPECT_EQ(screen.FieldByName("np").AsString(), "9");
    }
  }
  EXPECT_EQ(moved, 2500);
}

}  // namespace
}  // namespace tv::panels::test
