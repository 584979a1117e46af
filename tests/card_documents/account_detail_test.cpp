// The account's detail (job 5) through the driver on account 101 over January to March 2025, its cells
// read back from buf.xls through the workbook engine and checked against the month tables; the writer on
// the template for the closing sentences; and the choice of months.

#include <gtest/gtest.h>

#include <filesystem>

#include "card_fixture.h"
#include "cards/nach.h"
#include "data/account_months.h"
#include "data/text_helpers.h"
#include "panels/court_panels.h"
#include "panels/print_periods.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_output.h"
#include "platform/os/workstation_format.h"
#include "program/document_output.h"
#include "support/long_text.h"
#include "support/pdf_layout.h"
#include "support/xlsx_cells.h"
#include "worker/documents/account_detail.h"
#include "worker/jobs/job_list.h"

namespace tv::cards::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::year_month_day;

// The signature line the sheet is expected to end with, made of the position and user name the
// fixture sets in polzovateld and polzovatel; the closing-sentence test also passes it straight to
// WriteAccountDetail.
constexpr const char* kSignature = "Бухгалтер: ________________ Смирнова";

// Builds a calendar date from plain numbers so the DetailMonths cases read as year, month, day;
// Day(2024, 12, 15) is the 15th of December 2024.
year_month_day Day(int y, unsigned m, unsigned d) {
  return year_month_day{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// A card fixture with the court panels and print periods attached, the detail template copied into
// the program folder, job 5 bound to the detail, and three months of balances, charges, payments
// and readings for account id '1'.
class AccountDetail : public CardFixture {
 protected:
  AccountDetail()
      : CardFixture([](program::Program& p, dispatch::Dispatcher& keys) {
          panels::AttachCourtPanels(p, keys);
          panels::AttachPrintPeriods(p);
        }) {
    // The template goes under dir.Path(), where the job runs and where the writer tests below open
    // it directly.
    fs::copy_file(fs::path(TARVELON_PROGRAM_DIR) / worker::kAccountDetailTemplate,
                  dir.Path() / worker::kAccountDetailTemplate);
    // Binds job number 5 to jobs::AccountDetail, so the Enter that Detail sends on the menu item
    // runs the detail in this program.
    program.jobs.Register(5, [this] { jobs::AccountDetail(program); });
    program.g.polzovatel = "Смирнова";
    program.g.polzovateld = "Бухгалтер";
    program.g.rejimprint = 1;  // the work file without a printer
    // The months chain through the card balances: January opens at 100 + 50 = 150, charges 140 +
    // 255 = 395 and takes 200, closing at 345; February opens at 345, charges 425 with the
    // nameless kind 3 and closes at 770; March opens at 770, charges 140 and takes 1000 - 50 =
    // 950, closing at -40.
    for (const char* s : {
             "update last set pred = 'МУП Водоканал'",
             "delete from vid_nachis",
             "insert into vid_nachis (ID, name) values (1, 'Холодное водоснабжение')",
             "insert into vid_nachis (ID, name) values (2, 'Водоотведение')",
             "delete from korr",
             "insert into korr (ID, kod, name) values (1, 'К', 'Касса')",
             "insert into korr (ID, kod, name) values (2, 'Б', 'Банк')",
             // January: two charges with their balances, a payment, readings with a comma and a point.
             "insert into saldo0125 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 100, '1', '1')",
             "insert into saldo0125 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 50, '2', '2')",
             "insert into nach0125 (ID, KOL, SUMMA, PR_NACH) values ('1', 3.5, 140, '1')",
             "insert into nach0125 (ID, KOL, SUMMA, PR_NACH) values ('1', 10, 255, '2')",
             "insert into plat0125 (ID, SUMMA, PR_SUB, RAB_D) values ('1', 200, 'К', '10.01.2025')",
             "insert into counts0125 (ID, PR_COUNT, VM_DN, VM_DK, VM_POKN, VM_POKK) values ('1', '1', '01.01.2024', '01.01.2030', '100,5', '105.4')",
             "update kart0125 set saldo = 345 where id = '1'",
             // February: a third charge whose kind has neither a balance row nor a name.
             "insert into saldo0225 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 140, '1', '1')",
             "insert into saldo0225 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 205, '2', '2')",
             "insert into nach0225 (ID, KOL, SUMMA, PR_NACH) values ('1', 3.5, 140, '1')",
             "insert into nach0225 (ID, KOL, SUMMA, PR_NACH) values ('1', 10, 255, '2')",
             "insert into nach0225 (ID, KOL, SUMMA, PR_NACH) values ('1', 1, 30, '3')",
             "update kart0225 set saldo = 770 where id = '1'",
             // March: a payment and a refund.
             "insert into saldo0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 300, '1', '1')",
             "insert into saldo0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 470, '2', '2')",
             "insert into nach0325 (ID, KOL, SUMMA, PR_NACH) values ('1', 3.5, 140, '1')",
             "insert into plat0325 (ID, SUMMA, PR_SUB, RAB_D) values ('1', 1000, 'К', '03.03.2025')",
             "insert into plat0325 (ID, SUMMA, PR_SUB, RAB_D) values ('1', -50, 'Б', '04.03.2025')",
             "update kart0325 set saldo = -40 where id = '1'",
         })
      driver.Sql(s);
    // The in-memory books and the March card table are refilled from the rows just written, so
    // name lookups of charge and payment kinds and the card itself see them.
    Reload(program.tables.vid_nachisMemTable, "vid_nachis");
    Reload(program.tables.korrMemTable, "korr");
    Reload(program.tables.lastMemTable, "last");
    Reload(program.tables.KartMemTable, "Kart0325");
  }

  // Replaces the whole table with an unfiltered select of every row of the named database table.
  void Reload(MemTable& table, const std::string& name) {
    auto rows = program.db.PassTable.Open({"SELECT * FROM " + name, {}});
    table.LoadFrom(*rows);
  }

  // Takes the first column of the first row; a value with no number gives 0, while an empty result
  // throws from at(0), so each select must return a row.
  double Number(const std::string& select) {
    return program.db.PassTable.Select({select, {}}).rows.at(0).at(0).AsNumber().value_or(0);
  }
  // Formats with two decimals, the form the detail's amount cells are expected to show, so a
  // database figure can be compared with a cell's text.
  std::string Amount(const std::string& select) { return os::FormatFloat("0.00", Number(select)); }

  // buf.xls as the workbook engine reads it, once LibreOffice has made it .xlsx again.
  office::Worksheet& WorkFile() {
    // The conversion lands in back_, a separate temporary folder, so the program folder keeps only
    // buf.xls for checks such as the file-absence tests.
    const fs::path xlsx = back_.Path() / "buf.xlsx";
    office::LibreOffice::Shared().Convert(dir.Path() / program::kBufXls, xlsx, office::FileFormat::Xlsx);
    // book_ owns the workbook whose sheet is returned by reference; the next call replaces it, so
    // a sheet from an earlier call must not be used after that.
    book_ = office::Workbook::Open(xlsx);
    return book_->ActiveSheet();
  }

  // Everything the card holds of the account: its five filtered tables and the selected month.
  std::string CardTables() {
    // Each table is read under Hold, and the text records its name, filter, whether the filter is
    // on and every field of every record, plus the selected month; equal snapshots before and
    // after the detail show the job left the card as it was.
    std::string all;
    data::Tables& t = program.tables;
    for (MemTable* table : {&t.saldoMemTable, &t.nachMemTable, &t.PlatMemTable, &t.countsMemTable, &t.kart_uMemTable,
                            &t.tarifMemTable}) {
      auto hold = table->Hold();
      all += table->Name() + " " + table->Filter() + (table->Filtered() ? " on:" : " off:");
      for (int rec = 1; rec <= table->RecordCount(); ++rec)
        for (int col = 0; col < table->FieldCount(); ++col) all += table->At(rec, col).AsText() + "|";
      all += "\n";
    }
    return all + SelectedMonth();
  }

  std::string CardBalance() {
    // Runs the card's charge recalculation on the program loop and then reads the stored balance,
    // so comparing two calls shows the detail did not change what the card computes.
    program.loop.Invoke([this] { nach(program); });
    return Amount("select saldo from kart0325 where id = '1'");
  }

  // From the card's menu through the print panel's months to "ДЕТАЛИЗАЦИЯ", Enter, and the job's end.
  std::string Detail(const std::string& from, const std::string& to) {
    // Backspace clears each month field before typing into it; the returned text is the messages
    // shown once the job is idle, so an empty string means none.
    return Run("key Down x5\nkey Enter\nkey Backspace\ntype " + from + "\nkey Enter\nkey Backspace\ntype " + to +
               "\nkey Enter\nkey Enter\nwait idle\nmessages\n");
  }

 protected:
  // Temporary folder for the converted xlsx and PDF copies, kept apart from the program folder.
  tv::test::TempDir back_;

 private:
  std::unique_ptr<office::Workbook> book_;
};

TEST_F(AccountDetail, AnIndependentReaderFindsItsAmountsAsNumbersAndItsAccountAsText) {
  // The raw cells are read without the workbook engine: the rows of months j = 1..3 are 9, 11 and
  // 13, and columns 2 and 12 hold the opening and closing balances, so CellName({9, 2}) names B9.
  Open("101");
  ASSERT_EQ(Detail("01.2025", "03.2025"), "");
  WorkFile();
  const auto cells = tv::test::XlsxCells(back_.Path() / "buf.xlsx");
  for (int j = 1; j <= 3; ++j)
    for (int col : {2, 12}) {
      const std::string address = office::CellName({2 * j + 7, col});
      ASSERT_TRUE(cells.contains(address)) << address;
      EXPECT_EQ(cells.at(address).kind, 'n') << address;
      EXPECT_EQ(cells.at(address).format, "0.00") << address;
    }
  EXPECT_DOUBLE_EQ(std::stod(cells.at("B9").value), Number("select sum(summa) from saldo0125 where id = '1'"));
  EXPECT_EQ(cells.at("I9").kind, 'd') << "a payment's date";
  EXPECT_EQ(cells.at("I9").value, "2025-01-10");
  EXPECT_EQ(cells.at("K9").kind, 'n') << "a single payment";
  // E9 lists both January tariffs on separate lines, so it stays a string, while K9 holds the
  // single payment of 200 as a number.
  EXPECT_EQ(cells.at("E9").kind, 's') << "several amounts in one cell stay a text";
  EXPECT_EQ(cells.at("J4").kind, 's');
  EXPECT_EQ(cells.at("J4").value, "Л/Счет № 101");
}

TEST_F(AccountDetail, ThreeMonthsMatchTheMonthTablesAndTheCardKeepsItsOwn) {
  Open("101");
  const std::string balance = CardBalance();
  const std::string card = CardTables();
  // The start is typed with a comma; the expected field text below shows it stored with a point.
  ASSERT_EQ(Detail("01,2025", "03.2025"), "");
  EXPECT_EQ(Show("Edit58"), "01.2025") << "the comma is turned into a point";
  // Both snapshots were taken before the detail ran, so equality covers the card's filters,
  // records and month.
  EXPECT_EQ(CardTables(), card);
  EXPECT_EQ(CardBalance(), balance) << "a payment on the card after the detail sees the same balance";

  office::Worksheet& s = WorkFile();
  EXPECT_EQ(s.Cells(2, 2).Text(), "за период с 01.01.2025 по 31.03.2025");
  EXPECT_EQ(s.Cells(4, 2).Text(), "Иванов И.И.");
  EXPECT_EQ(s.Cells(5, 2).Text(), "п. Лесной, ул. Садовая, д. 5");
  EXPECT_EQ(s.Cells(4, 10).Text(), "Л/Счет № 101");
  EXPECT_EQ(s.Cells(5, 10).Text(), "Кол-во человек: 3");
  const char* months[] = {"0125", "0225", "0325"};
  const char* titles[] = {"Январь 2025", "Февраль 2025", "Март 2025"};
  // Month j has its title at row 2j + 6 and its figures at row 2j + 7: January on rows 8 and 9,
  // March on 12 and 13.
  for (int j = 1; j <= 3; ++j) {
    const std::string m = months[j - 1];
    SCOPED_TRACE(m);
    EXPECT_EQ(s.Cells(2 * j + 6, 2).Text(), titles[j - 1]);
    EXPECT_TRUE(s.Cells(2 * j + 6, 2).MergeCells());
    EXPECT_EQ(s.Cells(2 * j + 7, 2).Text(), Amount("select sum(summa) from saldo" + m + " where id = '1'"));
    EXPECT_EQ(s.Cells(2 * j + 7, 12).Text(), Amount("select saldo from kart" + m + " where id = '1'"));
  }
  // January's readings 100,5 and 105.4 are expected as whole numbers 101 and 105, both separators
  // being read as decimal points.
  EXPECT_EQ(s.Cells(9, 3).Text(), "101");
  EXPECT_EQ(s.Cells(9, 4).Text(), "105");
  // One line per charge kind in the same order across columns 5 to 8, so each tariff, name,
  // quantity and amount stays on the same line.
  EXPECT_EQ(s.Cells(9, 5).Text(), "40,00\n25,50");
  EXPECT_EQ(s.Cells(9, 6).Text(), "Холодное водоснабжение\nВодоотведение");
  EXPECT_EQ(s.Cells(9, 7).Text(), "3,50\n10,00");
  EXPECT_EQ(s.Cells(9, 8).Text(), "140,00\n255,00");
  EXPECT_EQ(s.Cells(9, 9).Text(), "10.01.2025");
  EXPECT_EQ(s.Cells(9, 10).Text(), "Касса");
  EXPECT_EQ(s.Cells(9, 11).Text(), "200,00");
  // The charge without a balance row or a name keeps its lines, so the amounts stay beside their names.
  EXPECT_EQ(s.Cells(11, 5).Text(), "40,00\n25,50\n");
  EXPECT_EQ(s.Cells(11, 6).Text(), "Холодное водоснабжение\nВодоотведение\n");
  // Kind 3 adds a third amount, 30,00, against empty tariff and name lines; the row is expected
  // about 39 points high so three lines fit.
  EXPECT_EQ(s.Cells(11, 8).Text(), "140,00\n255,00\n30,00");
  EXPECT_NEAR(s.RowHeight(11), 39, 1);
  EXPECT_EQ(s.Cells(11, 9).Text(), "");
  EXPECT_EQ(s.Cells(13, 9).Text(), "03.03.2025\n04.03.2025");
  EXPECT_EQ(s.Cells(13, 10).Text(), "Касса\nБанк");
  EXPECT_EQ(s.Cells(13, 11).Text(), "1000,00\n-50,00");

  // union all keeps repeated amounts; the charge of 140 recurs in each month, and a plain union
  // would drop the repeats. The expected total is 395 + 425 + 140 = 960.
  const std::string every_month = " union all select summa from ";
  EXPECT_EQ(s.Cells(14, 2).Text(), "За указанный период начислено " +
                                        Amount("select sum(summa) from (select summa from nach0125 where id = '1'" +
                                               every_month + "nach0225 where id = '1'" + every_month +
                                               "nach0325 where id = '1')"));
  // The payments come to 200 + 1000 - 50 = 1150; the sheet text carries two spaces after
  // "оплачено".
  EXPECT_EQ(s.Cells(15, 2).Text(), "За указанный период оплачено  " +
                                        Amount("select sum(summa) from (select summa from plat0125 where id = '1'" +
                                               every_month + "plat0225 where id = '1'" + every_month +
                                               "plat0325 where id = '1')"));
  // March closes at -40, so the sentence says "Переплата" and spells 40 in words; zero or above
  // says "Задолженность".
  const double last = Number("select saldo from kart0325 where id = '1'");
  EXPECT_EQ(s.Cells(16, 2).Text(), std::string(last < 0 ? "Переплата" : "Задолженность") +
                                        " на 31 марта 2025 г. составляет " + data::SumNumToFull(std::abs(last)) + ".");
  EXPECT_EQ(s.Cells(18, 2).Text(), kSignature);
  EXPECT_EQ(s.Cells(19, 2).Text(), "МУП Водоканал");
}

// The books' longest names in a month's lists: each name on one line of its row, none left out.
// Another workstation renamed the holder, moved the address and changed the residents after this card was
// opened: the detail prints them as stored, as it prints the amounts.
TEST_F(AccountDetail, TheAccountPrintsAsStoredWhenTheJobRuns) {
  Open("101");
  // Only the database changes here; KartMemTable keeps the old holder, so the new values on the
  // sheet show the job reads the stored row when it runs.
  driver.Sql("update kart0325 set name = 'Петров П.П.', adr = 'п. Лесной, ул. Новая, д. 9', k_chel = '4' "
             "where id = '1'");
  ASSERT_EQ(Detail("01.2025", "03.2025"), "");
  office::Worksheet& s = WorkFile();
  EXPECT_EQ(s.Cells(4, 2).Text(), "Петров П.П.");
  EXPECT_EQ(s.Cells(5, 2).Text(), "п. Лесной, ул. Новая, д. 9");
  EXPECT_EQ(s.Cells(4, 10).Text(), "Л/Счет № 101");
  EXPECT_EQ(s.Cells(5, 10).Text(), "Кол-во человек: 4");
}

TEST_F(AccountDetail, TheBooksLongestNamesPrintWhole) {
  // Longest names of the payment and charge books and the holder are stored, then the in-memory
  // copies reloaded, before the card is opened.
  for (const char* s : {"update korr set name = 'Списание безнадежного долга' where kod = 'К'",
                        "update korr set name = 'Исправление ошибки оплаты' where kod = 'Б'",
                        "update vid_nachis set name = 'Холодное водоснабжение (прочие)' where id = 1",
                        "update kart0325 set name = 'Константинопольская Анастасия Владимировна' where id = '1'"})
    driver.Sql(s);
  Reload(program.tables.vid_nachisMemTable, "vid_nachis");
  Reload(program.tables.korrMemTable, "korr");
  Reload(program.tables.KartMemTable, "Kart0325");
  Open("101");
  ASSERT_EQ(Detail("01.2025", "03.2025"), "");
  office::Worksheet& s = WorkFile();
  EXPECT_EQ(s.Cells(13, 10).Text(), "Списание безнадежного долга\nИсправление ошибки оплаты");
  const fs::path pdf = back_.Path() / "buf.pdf";
  office::LibreOffice::Shared().Convert(dir.Path() / program::kBufXls, pdf, office::FileFormat::Pdf);
  // The PDF made from buf.xls is checked against the sheet's texts, so each name must print whole
  // and apart from its neighbours.
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(pdf, tv::test::SheetTexts(s)));
}

TEST_F(AccountDetail, EndBeforeTheStartRunsToTheLastMonthAndNamesIt) {
  Open("101");
  // An end before the start runs to March, the last listed month, so only two months print and the
  // totals move up to row 12 and the sentence to row 14.
  ASSERT_EQ(Detail("02.2025", "01.2025"), "");
  office::Worksheet& s = WorkFile();
  EXPECT_EQ(s.Cells(2, 2).Text(), "за период с 01.02.2025 по 31.03.2025");
  EXPECT_EQ(s.Cells(8, 2).Text(), "Февраль 2025");
  EXPECT_EQ(s.Cells(10, 2).Text(), "Март 2025");
  EXPECT_EQ(s.Cells(12, 2).Text().rfind("За указанный период начислено ", 0), 0u);
  EXPECT_NE(s.Cells(14, 2).Text().find(" на 31 марта 2025 г. "), std::string::npos);
}

TEST_F(AccountDetail, NoStartDateDoesNothing) {
  // With no start date the job makes no work file, so buf.xls must not appear.
  driver.Sql("update kart0325 set data_n = '' where id = '1'");
  Reload(program.tables.KartMemTable, "Kart0325");
  Open("101");
  ASSERT_EQ(Detail("01.2025", "03.2025"), "");
  EXPECT_FALSE(fs::exists(dir.Path() / program::kBufXls));
}

TEST_F(AccountDetail, AnAccountOpenedInTheOpenMonthIsToldAndLaterJobsRun) {
  // An account opened on 15 March, in the open month itself, has no month to detail; the job tells
  // so and leaves focusPr empty and focKart at 610.
  driver.Sql("update kart0325 set data_n = '15.03.2025' where id = '1'");
  Reload(program.tables.KartMemTable, "Kart0325");
  Open("101");
  const std::string shown = Detail("01.2025", "03.2025");
  EXPECT_NE(shown.find("Детализация не составлена"), std::string::npos) << shown;
  EXPECT_FALSE(fs::exists(dir.Path() / program::kBufXls));
  EXPECT_EQ(Get("focusPr"), "");
  EXPECT_EQ(Get("focKart"), "610");
}

// The closing sentence on the template, from the account's rows read over the months.
TEST_F(AccountDetail, ClosingSentenceTellsDebtOrOverpayment) {
  struct Case {
    double saldo;
    std::string sentence;
  };
  // Zero falls on the debt side; the balance is written through a parameter into kart0325, and the
  // detail over February and March puts it in L11, the row of its second month.
  for (const Case& c : {Case{-250, "Переплата на 31 марта 2025 г. составляет " + data::SumNumToFull(250) + "."},
                        Case{0, "Задолженность на 31 марта 2025 г. составляет " + data::SumNumToFull(0) + "."},
                        Case{12.5, "Задолженность на 31 марта 2025 г. составляет " + data::SumNumToFull(12.5) + "."}}) {
    SCOPED_TRACE(c.saldo);
    // Only the March card changes; February's rows stay as the fixture wrote them.
    program.db.PassTable.Execute({"update kart0325 set saldo = ? where id = '1'", {c.saldo}});
    const auto rows = data::ReadAccountMonths(program.db.PassTable, "1",
                                              {data::PeriodCode::Require("k0225"), data::PeriodCode::Require("k0325")},
                                              worker::kDetailParts);
    auto book = office::Workbook::Open(dir.Path() / worker::kAccountDetailTemplate);
    worker::WriteAccountDetail(book->ActiveSheet(), rows, program.tables.vid_nachisMemTable,
                               program.tables.korrMemTable, {"Иванов", "адрес", "101", "3", kSignature, "МУП"});
    office::Worksheet& s = book->ActiveSheet();
    EXPECT_EQ(s.Cells(14, 2).Text(), c.sentence);
    EXPECT_EQ(s.Cells(11, 12).Text(), os::FormatFloat("0.00", c.saldo));
  }
}

// Every text the detail takes from the database at its column's length: the holder and the address (150
// letters), the account number (11), the readings (11), the charge kinds (50) and the payment kinds (100),
// the user's position (100) and name (20), the supplier (200). Printed by LibreOffice, each is whole and
// apart from its neighbours.
TEST_F(AccountDetail, TheLongestValuesPrintWhole) {
  using tv::test::LongText;
  // Each text is written at its column's full length, the January readings at 11 digits and
  // March's amounts at their widest, so the sheet holds the longest values the books allow.
  for (const std::string& s :
       {"update vid_nachis set name = '" + LongText("Холодное водоснабжение для нужд содержания имущества ", 50) + "' where id = 1",
        "update vid_nachis set name = '" + LongText("Водоотведение сточных вод сверх норматива состава ", 50) + "' where id = 2",
        "update korr set name = '" + LongText("Оплата через отделение почтовой связи по квитанции с кодом ", 100) + "' where kod = 'К'",
        "update korr set name = '" + LongText("Безналичный перевод через мобильное приложение банка ", 100) + "' where kod = 'Б'",
        std::string("update counts0125 set vm_pokn = '12345678901', vm_pokk = '12345678999' where id = '1'"),
        std::string("update nach0325 set summa = 1234567.89, kol = 123456.78 where id = '1'"),
        std::string("update kart0325 set saldo = -1234567.89 where id = '1'")})
    driver.Sql(s);
  Reload(program.tables.vid_nachisMemTable, "vid_nachis");
  Reload(program.tables.korrMemTable, "korr");
  const auto rows = data::ReadAccountMonths(
      program.db.PassTable, "1",
      {data::PeriodCode::Require("k0125"), data::PeriodCode::Require("k0225"), data::PeriodCode::Require("k0325")},
      worker::kDetailParts);
  // Holder, address, account number, residents, signature made of position and name, supplier,
  // each at the length of its stored column.
  const worker::DetailSetup setup{
      LongText("Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная школа № 1» ", 150),
      LongText("Российская Федерация, Сосновский муниципальный район, посёлок Красный Яр, улица Береговая, ", 150),
      "12345678901", "12345",
      LongText("Заместитель главного бухгалтера по расчётам с населением и юридическими лицами ", 100) +
          ": ________________ " + LongText("Константинопольская ", 20),
      LongText("Муниципальное унитарное предприятие «Водоканал городского округа Сосновский» ", 200)};
  auto book = office::Workbook::Open(dir.Path() / worker::kAccountDetailTemplate);
  office::Worksheet& s = book->ActiveSheet();
  // The writer returns something expected to be empty when every value fits.
  EXPECT_TRUE(worker::WriteAccountDetail(s, rows, program.tables.vid_nachisMemTable, program.tables.korrMemTable, setup)
                  .empty());
  const fs::path pdf = back_.Path() / "detail.pdf";
  office::SaveAs(*book, pdf, office::FileFormat::Pdf, office::LibreOffice::Shared());
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(pdf, tv::test::SheetTexts(s)));
}

// The periods run from November 2024 to March 2025; the start moves forward to the first listed
// month, an end before the start or beyond the list runs to the last, and an account opened after
// the 1st skips that month.
TEST(DetailMonths, StartsAtTheFirstListedMonthAfterTheOpeningAndEndsWithTheLastOrTheList) {
  std::vector<data::PeriodCode> periods;
  for (const char* p : {"k1124", "k1224", "k0125", "k0225", "k0325"}) periods.push_back(data::PeriodCode::Require(p));
  // Joins each chosen month's code with a trailing space, so an empty choice gives "".
  auto texts = [&](year_month_day from, year_month_day opened, year_month_day to) {
    std::string s;
    for (const auto& m : worker::DetailMonths(periods, from, opened, to)) s += m.Text() + " ";
    return s;
  };
  const auto opened = Day(2024, 1, 1);
  EXPECT_EQ(texts(Day(2024, 12, 1), opened, Day(2025, 2, 1)), "k1224 k0125 k0225 ");
  EXPECT_EQ(texts(Day(2020, 1, 1), opened, Day(2024, 11, 1)), "k1124 ");
  EXPECT_EQ(texts(Day(2025, 2, 1), opened, Day(2025, 1, 1)), "k0225 k0325 ") << "an end before the start";
  EXPECT_EQ(texts(Day(2025, 2, 1), opened, Day(2026, 7, 1)), "k0225 k0325 ") << "an end without a period";
  EXPECT_EQ(texts(Day(2024, 11, 1), Day(2024, 12, 15), Day(2025, 3, 1)), "k0125 k0225 k0325 ")
      << "the month opened on the 15th is skipped";
  EXPECT_EQ(texts(Day(2024, 11, 1), Day(2024, 12, 1), Day(2025, 3, 1)), "k1224 k0125 k0225 k0325 ");
  // Opening on 15 March falls after the last listed month starts, so no month is left.
  EXPECT_EQ(texts(Day(2024, 11, 1), Day(2025, 3, 15), Day(2025, 3, 1)), "") << "opened in the open month";
  EXPECT_EQ(texts(Day(2025, 4, 1), opened, Day(2025, 4, 1)), "") << "a start after the last period";
}

}  // namespace
}  // namespace tv::cards::test
