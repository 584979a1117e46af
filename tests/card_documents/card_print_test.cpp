// The card's print menu through the driver on account 101 (March 2025 open): the three documents made at
// once, in preview and on a CUPS printer of the test's own; the charges detail, pre-court claim and court
// application handed over with their panels' values; the act number; the month range of the panel.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <optional>

#include "card_fixture.h"
#include "panels/court_defaults.h"
#include "panels/court_order.h"
#include "panels/court_panels.h"
#include "panels/print_periods.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/text/text.h"
#include "program/document_output.h"
#include "support/pdf_layout.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"

namespace tv::cards::test {
namespace {

namespace fs = std::filesystem;

// From the card's menu to the print panel, through both month fields to the first item ("610").
constexpr const char* kToPrintMenu = "key Down x5\nkey Enter\nkey Enter\nkey Enter\n";
constexpr const char* kSignature = "Бухгалтер: ________________ Смирнова";

class CardPrint : public CardFixture {
 protected:
  CardPrint()
      : CardFixture([](program::Program& p, dispatch::Dispatcher& keys) {
          panels::AttachCourtPanels(p, keys);
          panels::AttachPrintPeriods(p);
        }) {
    for (const char* name : {"k2.xlsx", "с17.xlsx"}) fs::copy_file(fs::path(TARVELON_PROGRAM_DIR) / name, dir.Path() / name);
    program.g.polzovatel = "Смирнова";
    program.g.polzovateld = "Бухгалтер";
    driver.Sql("update last set pred = 'МУП Водоканал', aktnum = '0042'");
    driver.Sql("update kart0325 set name = 'ИВАНОВ ИВАН ИВАНОВИЧ' where id = '1'");
    driver.Sql("insert into saldo0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 1500.5, '1', '1')");
    driver.Sql("insert into saldo0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 200, '2', '2')");
    driver.Sql("delete from vid_nachis");
    driver.Sql("insert into vid_nachis (ID, name) values (1, 'Холодное водоснабжение')");
    driver.Sql("insert into vid_nachis (ID, name) values (2, 'Водоотведение')");
    auto kinds = program.db.PassTable.Open({"SELECT * FROM vid_nachis", {}});
    program.tables.vid_nachisMemTable.LoadFrom(*kinds);
    kinds.reset();
    auto last = program.db.PassTable.Open({"SELECT * FROM last", {}});
    program.tables.lastMemTable.LoadFrom(*last);
    last.reset();
    program.g.rejimprint = 1;
    Open("101");
  }

  fs::path Work(const char* name) { return dir.Path() / name; }

  // buf.xls as the workbook engine reads it, once LibreOffice has made it .xlsx again.
  office::Worksheet& WorkFile() {
    const fs::path xlsx = back_.Path() / "buf.xlsx";
    office::LibreOffice::Shared().Convert(Work(program::kBufXls), xlsx, office::FileFormat::Xlsx);
    book_ = office::Workbook::Open(xlsx);
    return book_->ActiveSheet();
  }

  std::string Focused() { return Run("focused\n"); }

 private:
  tv::test::TempDir back_;
  std::unique_ptr<office::Workbook> book_;
};

TEST_F(CardPrint, ChronologyInPreviewLeavesTheWorkFilesAndTheHighlight) {
  ASSERT_EQ(Run(std::string(kToPrintMenu) + "key Down x8\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(Get("focKart"), "618");
  EXPECT_TRUE(fs::exists(Work(program::kBufHtm)));
  EXPECT_TRUE(fs::exists(Work(program::kBufTxt)));
  EXPECT_EQ(preview.Shown(), std::vector<std::string>{dir.Path().string()});
  office::Worksheet& s = WorkFile();
  EXPECT_EQ(s.Cells(1, 2).Text(), "ИВАНОВ ИВАН ИВАНОВИЧ");
  EXPECT_EQ(s.Cells(1, 10).Text(), "Л/С: 101");
  EXPECT_EQ(s.Cells(3, 2).Text(), "Номер тел.: 89001234567\nКол-во проживающих: 3.  Контролер: Петров П.П.");
  EXPECT_EQ(s.Cells(5, 2).Text(), "ИСТОРИЯ СОБЫТИЙ");
  EXPECT_EQ(s.Cells(6, 2).Text(), "Смирнова 05.03.2024");
  EXPECT_EQ(s.Cells(7, 2).Text(), " Добавлено: звонок");
  EXPECT_EQ(s.Cells(8, 2).Text(), "Смирнова 10.03.2025");
  EXPECT_EQ(s.Cells(9, 2).Text(), " Оплата 150 руб.");
  EXPECT_EQ(s.Cells(11, 2).Text(), kSignature);
  EXPECT_EQ(s.Cells(12, 2).Text(), "МУП Водоканал");
}

TEST_F(CardPrint, StatementIsMadeWithTextInTheMessageLineTheOthersAreNot) {
  // A text left in the line: under the card the line takes no typing.
  ASSERT_EQ(Run(std::string(kToPrintMenu) + "key Down x2\n"), "");
  program.form.Edit2.SetText("x");
  ASSERT_EQ(Run("key Enter\nmessages\n"), "");
  EXPECT_EQ(Get("focKart"), "612");
  office::Worksheet& s = WorkFile();
  EXPECT_EQ(s.Cells(5, 2).Text(), "Прибор учета");
  EXPECT_EQ(s.Cells(6, 2).Text(), "ХВС");
  EXPECT_EQ(s.Cells(6, 5).Text(), "N-77");
  EXPECT_EQ(s.Cells(6, 7).Text(), "112");
  EXPECT_EQ(s.Cells(6, 9).Text(), "01.01.2030");
  EXPECT_EQ(s.Cells(8, 2).Text(), "Услуга");
  EXPECT_EQ(s.Cells(9, 2).Text(), "Холодное водоснабжение");
  EXPECT_EQ(s.Cells(10, 2).Text(), "Водоотведение");
  EXPECT_EQ(s.Cells(9, 6).Text(), "40,00");
  EXPECT_EQ(s.Cells(10, 6).Text(), "25,50");
  EXPECT_EQ(s.Cells(12, 2).Text(), "Удобства");
  EXPECT_EQ(s.Cells(13, 2).Text(), "Вода на человека");
  EXPECT_EQ(s.Cells(13, 7).Text(), "3,50");
  EXPECT_EQ(s.Cells(14, 2).Text(), "Стоки");
  EXPECT_EQ(s.Cells(16, 2).Text(), kSignature);
  EXPECT_EQ(s.Cells(17, 2).Text(), "МУП Водоканал");

  fs::remove(Work(program::kBufXls));
  program.form.Edit2.Clear();
  ASSERT_EQ(Run("key Down x6\n"), "");
  program.form.Edit2.SetText("x");
  ASSERT_EQ(Run("key Enter\n"), "");
  program.form.Edit2.Clear();
  ASSERT_EQ(Run("key Up x7\n"), "");
  program.form.Edit2.SetText("x");
  ASSERT_EQ(Run("key Enter\nmessages\n"), "");
  EXPECT_EQ(Get("focKart"), "611");
  EXPECT_FALSE(fs::exists(Work(program::kBufXls))) << "neither the chronology nor the certificate";
}

// Another workstation changed the water's price after the card was read: the statement is made from the rows
// as stored.
TEST_F(CardPrint, TheStatementIsMadeFromThePricesAsStored) {
  driver.Sql("update tarif0325 set tarif = 60 where kod = '1'");
  // A text left in the line: under the card the line takes no typing.
  ASSERT_EQ(Run(std::string(kToPrintMenu) + "key Down x2\n"), "");
  program.form.Edit2.SetText("x");
  ASSERT_EQ(Run("key Enter\nmessages\n"), "");
  office::Worksheet& s = WorkFile();
  EXPECT_EQ(s.Cells(9, 6).Text(), "60,00");
  EXPECT_EQ(s.Cells(10, 6).Text(), "25,50");
}

// The certificate on paper: the whole way through LibreOffice to a CUPS printer of the test's own.
TEST_F(CardPrint, CertificatePrintsOnTheDefaultPrinter) {
  tv::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  program.g.rejimprint = 0;
  ASSERT_EQ(Run(std::string(kToPrintMenu) + "key Down\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(Get("focKart"), "611");
  EXPECT_FALSE(fs::exists(Work(program::kBufHtm)));
  ASSERT_TRUE(cups.WaitForOutput(60)) << "nothing printed";
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output()));
  const std::string text = tv::test::PdfText(cups.Output());
  for (const char* part : {"СПРАВКА", "Лицевой счет № 101", "МУП Водоканал", "ИВАНОВ ИВАН ИВАНОВИЧ", "Смирнова"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST_F(CardPrint, ChargesDetailIsHandedOverWithThePanelsMonths) {
  std::string range;
  program.jobs.Register(5, [&] { range = program.loop.Invoke([&] { return program.form.Edit58.Text() + "-" + program.form.Edit57.Text(); }); });
  ASSERT_EQ(Run("key Down x5\nkey Enter\ntype 01.2025\nkey Enter\nkey Enter\nkey Enter\nwait idle\nmessages\n"), "");
  EXPECT_EQ(range, "01.2025-03.2025");
  EXPECT_EQ(Get("focKart"), "610");
}

TEST_F(CardPrint, PreCourtClaimOffersTheDebtAndHandsOverWhatIsTyped) {
  std::string sum;
  program.jobs.Register(14, [&] { sum = program.loop.Invoke([&] { return program.form.Edit106.Text(); }); });
  ASSERT_EQ(Run(std::string(kToPrintMenu) + "key Down x3\nkey Enter\n"), "");
  EXPECT_EQ(Get("focKart"), "6131");
  EXPECT_EQ(Show("Edit106"), "1700,50");
  EXPECT_EQ(Focused(), "Edit106\n");
  ASSERT_EQ(Run("key Esc\n"), "");
  EXPECT_EQ(Show("Image303"), "False");
  EXPECT_EQ(Get("focKart"), "613");
  ASSERT_EQ(Run("key Enter\ntype 1000,5\nkey Enter\nwait idle\nmessages\n"), "");
  EXPECT_EQ(sum, "1000,5");
  EXPECT_EQ(Show("Image303"), "False");
  EXPECT_EQ(Get("focKart"), "613");
  EXPECT_EQ(Focused(), "Edit2\n");
}

// Another workstation took a payment after the card was read: the claim's order carries the balance stored.
TEST_F(CardPrint, TheClaimCarriesTheStoredBalance) {
  std::optional<panels::CourtOrder> order;
  program.jobs.Register(14, [&] {
    order = std::any_cast<panels::CourtOrder>(program.jobs.TakeParameters(panels::kPreCourtJob));
  });
  driver.Sql("insert into plat0325 (ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB) values ('1', '00000009', '0', 200, "
             "'05.03.2025', '00000009', '1')");
  driver.Sql("update kart0325 set saldo = saldo - 200 where id = '1'");
  const double stored = std::stod(driver.Sql("select saldo from kart0325 where id = '1'").at(0));
  ASSERT_EQ(Run(std::string(kToPrintMenu) + "key Down x3\nkey Enter\nkey Enter\nwait idle\nmessages\n"), "");
  ASSERT_TRUE(order.has_value());
  EXPECT_DOUBLE_EQ(order->account.saldo, stored);
}

TEST_F(CardPrint, CourtApplicationKeepsItsFourValuesIn1Txt) {
  std::string fields;
  program.jobs.Register(15, [&] {
    fields = program.loop.Invoke([&] {
      auto& f = program.form;
      return f.Edit96.Text() + "|" + f.Edit97.Text() + "|" + f.Edit101.Text() + "|" + f.Edit100.Text() + "|" +
             f.Edit102.Text() + "|" + f.Edit103.Text() + "|" + f.Edit137.Text();
    });
  });
  const fs::path file = Work(panels::kCourtDefaultsFile);
  // A new installation: no file, empty fields, the account's own values proposed.
  ASSERT_EQ(Run(std::string(kToPrintMenu) + "key Down x4\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(Get("focKart"), "6141");
  EXPECT_EQ(Show("Image302"), "True");
  EXPECT_EQ(Show("Edit96"), "");
  EXPECT_EQ(Show("Edit98"), "Иванову Ивану Ивановичу");
  EXPECT_EQ(Show("Edit100"), "Иванова Ивана Ивановича");
  EXPECT_EQ(Show("Edit101"), "1700,50");
  EXPECT_EQ(Show("Edit137"), "01.01.2024");
  EXPECT_FALSE(fs::exists(file));

  // A comma typed into the magistrate's name reaches the file as a point; the field keeps it.
  ASSERT_EQ(Run("key Up\ntype Петрова, А.Б.\nkey Enter\n"), "");
  EXPECT_EQ(Focused(), "Edit97\n");
  EXPECT_EQ(Show("Edit96"), "Петрова, А.Б.");
  EXPECT_TRUE(fs::exists(file));
  ASSERT_EQ(Run("type 12\nkey Right\n"), "");
  EXPECT_EQ(Focused(), "Edit101\n");
  // Left back, then down through the declined names, which are never saved.
  ASSERT_EQ(Run("key Left\n"), "");
  EXPECT_EQ(Focused(), "Edit97\n");
  ASSERT_EQ(Run("key Down\ntype Петрову П.П.\nkey Enter\nkey Enter\ntype 5/2025\nkey Enter\ntype 77\nkey Enter\n"), "");
  EXPECT_EQ(Focused(), "Edit137\n");
  {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, text::ToCp1251("Петрова. А.Б.,12,5/2025,77,\r\n"));
  }
  ASSERT_EQ(Run("key Enter\nwait idle\nmessages\n"), "");
  EXPECT_EQ(fields, "Петрова, А.Б.|12|1700,50|Иванова Ивана Ивановича|5/2025|77|01.01.2024");
  EXPECT_EQ(Show("Image302"), "False");
  EXPECT_EQ(Get("focKart"), "614");

  // Opened again: the kept values come from the file.
  ASSERT_EQ(Run("key Enter\n"), "");
  EXPECT_EQ(Show("Edit96"), "Петрова. А.Б.");
  EXPECT_EQ(Show("Edit103"), "77");
  EXPECT_EQ(Show("Edit98"), "Иванову Ивану Ивановичу");
  ASSERT_EQ(Run("key Esc\n"), "");
  EXPECT_EQ(Get("focKart"), "614");
  EXPECT_EQ(Show("Image302"), "False");

  // A file that cannot be read: a word to the operator and empty fields.
  fs::remove(file);
  fs::create_directory(file);
  const std::string shown = Run("key Enter\nmessages\n");
  EXPECT_NE(shown.find("Не удалось прочитать"), std::string::npos) << shown;
  EXPECT_EQ(Show("Edit96"), "");
  EXPECT_EQ(Get("focKart"), "6141");
}

TEST_F(CardPrint, ActNumberIsOfferedAsAWholeNumber) {
  ASSERT_EQ(Run(std::string(kToPrintMenu) + "key Right\nkey Enter\n"), "");
  EXPECT_EQ(Get("focKart"), "6151");
  EXPECT_EQ(Show("Edit60"), "42");
  ASSERT_EQ(Run("key Esc\n"), "");
  EXPECT_EQ(Get("focKart"), "615");
  EXPECT_EQ(Show("Image144"), "False");

  driver.Sql("update last set aktnum = '4x'");
  auto last = program.db.PassTable.Open({"SELECT * FROM last", {}});
  program.tables.lastMemTable.LoadFrom(*last);
  last.reset();
  const std::string shown = Run("key Enter\nmessages\n");
  EXPECT_NE(shown.find("4x"), std::string::npos) << shown;
  EXPECT_EQ(Get("focKart"), "615");
  EXPECT_EQ(Show("Image144"), "False");
}

// The month range: what does not read goes back to the card's month, a later month is capped.
TEST_F(CardPrint, PeriodFieldsAreCheckedAndCappedAtTheCardsMonth) {
  ASSERT_EQ(Run("key Down x5\nkey Enter\n"), "");
  EXPECT_EQ(Show("Edit58"), "03.2025");
  EXPECT_EQ(Show("Edit57"), "03.2025");
  struct Case {
    const char* typed;
    const char* after;
    bool moves;
  };
  for (Case c : {Case{"05.2025", "03.2025", true}, Case{"01.2024", "01.2024", true}, Case{"01,2024", "01,2024", true},
                 Case{"12.1999", "12.1999", true}, Case{"13.2024", "03.2025", false}, Case{"", "03.2025", false}}) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(Run(std::string("key Backspace\n") + (*c.typed ? std::string("type ") + c.typed + "\n" : "") + "key Enter\n"), "");
    EXPECT_EQ(Show("Edit58"), c.after);
    EXPECT_EQ(Focused(), c.moves ? "Edit57\n" : "Edit58\n");
    EXPECT_EQ(Get("focKart"), "61");
    if (c.moves) {
      ASSERT_EQ(Run("key Up\n"), "");
    }
  }
  ASSERT_EQ(Run("key Up\n"), "");
  EXPECT_EQ(Get("focKart"), "619");
  EXPECT_EQ(Show("Image142"), "True");
  EXPECT_EQ(Focused(), "Edit2\n");

  ASSERT_EQ(Run("key Down\nkey Enter\ntype 04.2026\nkey Enter\n"), "");
  EXPECT_EQ(Get("focKart"), "610");
  EXPECT_EQ(Show("Edit57"), "03.2025");
  EXPECT_EQ(Show("Image128"), "True");
  EXPECT_EQ(Focused(), "Edit2\n");
}

TEST_F(CardPrint, AnOlderMonthOfTheCardCapsTheRange) {
  ASSERT_EQ(Run("key Up x2\nkey Enter\n"), "");  // item 7: the previous month
  ASSERT_EQ(Run("key Up\nkey Enter\n"), "");     // item 6: print
  EXPECT_EQ(Show("Edit58"), "02.2025");
  ASSERT_EQ(Run("type 03.2025\nkey Enter\n"), "");
  EXPECT_EQ(Show("Edit58"), "02.2025");
}

}  // namespace
}  // namespace tv::cards::test
