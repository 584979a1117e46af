// Payments on the card through the keys: the panel as it opens, the kind picked from its grid, the posting
// with every row it writes, the receipt offer, the printed receipt and the fiscal journal, and the
// refusals that write nothing.

#include <gtest/gtest.h>

#include <fstream>

#include "card_fixture.h"
#include "cards/payment.h"
#include "cards/receipts.h"
#include "data/db_settings.h"
#include "platform/fiscal/fiscal_settings.h"
#include "platform/os/date_serial.h"
#include "platform/print/text_printer.h"
#include "support/pdf_layout.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"

namespace tv::cards::test {
namespace {

using namespace std::chrono;

class Payment : public CardFixture {
 protected:
  Payment() {
    Sql("delete from korr");
    Sql("insert into korr (ID, kod, name, kvit) values (1, '1', 'Наличные', '')");
    Sql("insert into korr (ID, kod, name, kvit) values (2, 'e', 'Касса', '*')");
    Sql("insert into korr (ID, kod, name, kvit) values (3, '2', 'Банк', '*')");
    Sql("delete from pass where ID = 77");
    Sql("insert into pass (ID, name, dolj, numkvit) values (77, 'Петрова', 'Кассир', '41')");
    {
      auto rows = program.db.PassTable.Open({"select * from korr order by ID", {}});
      program.tables.korrMemTable.LoadFrom(*rows);
    }
    {
      auto rows = program.db.PassTable.Open({"select * from last", {}});
      program.tables.lastMemTable.LoadFrom(*rows);
    }
    program.g.polzovatel = "Петрова";
    program.g.polzovateld = "Кассир";
    program.g.polzovatelid = "77";
    program.g.numkvit = 3;  // stale: the database holds the counter
    program.g.myDate = os::ToSerial(2025y / March / 5d);
    std::ofstream(dir.Path() / data::kIniFileName, std::ios::app)
        << print::kPrinterKey << " = " << tv::test::PrivateCups::kSecondPrinter << "\n"
        << fiscal::kJournalKey << " = " << (dir.Path() / "journal.txt").string() << "\n";
  }
  void Sql(const std::string& text) { program.db.PassTable.Execute({text, {}}); }
  std::string Query(const std::string& text) { return Run("sql " + text + "\n"); }
  std::string Journal() {
    std::ifstream in(dir.Path() / "journal.txt");
    std::string line, calls;
    // Each line: date, time, the call and its value; the date and time are left out.
    while (std::getline(in, line)) calls += line.substr(std::string("dd.mm.yyyy hh:mm:ss ").size()) + "\n";
    return calls;
  }
  // Opens 101's payment panel and picks the kind in the grid's row given (0 the first).
  void OpenPanel(int kind_row, bool open_card = true) {
    if (open_card) Open("101");
    ASSERT_EQ(Run("key Down\nkey Enter\nget focKart\nfocused\n"), "focKart=21\nEdit18\n");
    program.form.Edit18.Clear();
    ASSERT_EQ(Run("key Enter\nshow StringGrid4 Visible\n"), "StringGrid4.Visible=True\n");
    std::string keys = kind_row > 0 ? "key Down x" + std::to_string(kind_row) + "\n" : "";
    ASSERT_EQ(Run(keys + "key Enter\nshow StringGrid4 Visible\n"), "StringGrid4.Visible=False\n");
  }
  std::string Post(const std::string& amount, const std::string& remark) {
    program.form.Edit22.SetText(amount);
    return Run("key Enter\nkey Enter\ntype " + remark + "\nkey Enter\nmessages\n");
  }

  tv::test::PrivateCups cups;
};

TEST_F(Payment, ThePanelOpensWithTheDueAmountTheDateAndTheNextNumber) {
  Open("101");
  EXPECT_EQ(Run("key Down\nkey Enter\nget focKart\nshow Image47\nfocused\n"),
            "focKart=21\nImage47.Visible=True\nEdit18\n");
  EXPECT_EQ(Show("Edit20"), "00000042");  // the counter at 41
  EXPECT_EQ(Show("Edit19"), "05.03.2025");
  EXPECT_EQ(Show("Edit21"), "Петрова");
  EXPECT_EQ(Show("StringGrid4", "Cells[1,2]"), "Банк");
  EXPECT_EQ(program.form.StringGrid4.Height(), 3 * 21 + 3);
  EXPECT_EQ(Show("Image55"), "False");
  // The grid: Up on the first row and Down on the last change nothing; Delete empties the field.
  program.form.Edit18.Clear();
  EXPECT_EQ(Run("key Enter\nkey Up\nkey Down x5\nkey Enter\nshow Edit18\n"), "Edit18.Text=2 Банк\n");
  EXPECT_EQ(Run("key Delete\nshow Edit18\nkey Enter\nshow StringGrid4 Visible\n"),
            "Edit18.Text=\nStringGrid4.Visible=True\n");
  EXPECT_EQ(Run("key Esc\nget focKart\nshow Image47\n"), "focKart=2\nImage47.Visible=False\n");
}

TEST_F(Payment, AfterTheOpenMonthsLastDayThePaymentIsDatedOnIt) {
  program.g.myDate = os::ToSerial(2025y / April / 10d);
  Open("101");
  Run("key Down\nkey Enter\n");
  EXPECT_EQ(Show("Edit19"), "31.03.2025");
}

TEST_F(Payment, PostingWritesThePaymentTheAccountTheChronologyAndTheCounter) {
  OpenPanel(0);  // "1 Наличные": no receipt offered
  // The balance block's note on the payment reaches the operator.
  EXPECT_EQ(Post("12,5", "за март"), "1Петрова Наличные 12,50 за март\\n\n");
  EXPECT_EQ(Query("select ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M from plat0325"),
            "1\t00000042\t0\t12.5\t05.03.2025\t00000042\t1\tза март\tПетрова\n");
  EXPECT_EQ(Query("select SUMMA_OP, DATA_OP from kart0325 where ID = '1'"), "12.5\t05.03.2025\n");
  EXPECT_EQ(Query("select tx, znach, oper, dei from NEW_TABLE where dei starting with 'Оплата '"),
            "за март\t12.5\tПетрова\tОплата 1 Наличные\n");
  EXPECT_EQ(Query("select numkvit from pass where ID = 77"), "42\n");
  EXPECT_EQ(program.g.numkvit.load(), 42);
  // The balance block lists the payment, and the panel closes for a kind without a receipt.
  EXPECT_EQ(Get("focKart"), "2");
  EXPECT_EQ(Show("Image47"), "False");
  EXPECT_EQ(program.tables.PlatMemTable.RecordCount(), 1);
  bool listed = false;
  for (int r = 0; r < program.form.StringGrid1.RowCount(); ++r)
    listed = listed || program.form.StringGrid1.Cells(1, r).find("12,50") != std::string::npos;
  EXPECT_TRUE(listed) << "the balance block does not list the payment";

  // The next posting takes the next number.
  Run("key Enter\n");
  EXPECT_EQ(Show("Edit20"), "00000043");
}

TEST_F(Payment, ARecomputationThatFailsAfterTheCommitLeavesThePaymentPostedOnce) {
  OpenPanel(0);
  // The balance cannot be written, as when another workstation keeps the account's row past every turn.
  Sql("create exception TEST_BUSY 'busy'");
  Sql("create trigger TEST_SALDO for kart0325 before update as begin "
      "if (new.saldo is distinct from old.saldo) then exception TEST_BUSY; end");
  const std::string told = Post("12,5", "");
  EXPECT_EQ(told.rfind("1" + std::string(kRecomputeFailed), 0), 0u) << told;
  // Posted, and not offered again: Enter does not post it a second time.
  EXPECT_EQ(Get("focKart"), "2");
  EXPECT_EQ(Show("Image47"), "False");
  EXPECT_EQ(Show("Image55"), "False");
  EXPECT_EQ(Query("select count(*) from plat0325"), "1\n");
  EXPECT_EQ(Query("select numkvit from pass where ID = 77"), "42\n");
}

TEST_F(Payment, TheStoredBalanceCountsThePaymentsOfOtherWorkstations) {
  Open("101");
  const double before = std::stod(Query("select saldo from kart0325 where ID = '1'"));
  // Another workstation has posted for the account since this card was read.
  Sql("insert into plat0325 (ID, ID_PLAT, KOL, SUMMA, DAT, PR_SUB, RAB_M) "
      "values ('1', '00000007', '0', 100, '04.03.2025', '1', 'Иванова')");
  OpenPanel(0, false);
  Post("12,5", "");
  EXPECT_NEAR(std::stod(Query("select saldo from kart0325 where ID = '1'")), before - 112.5, 0.001);
  EXPECT_NEAR(program.g.kopkart.load(), before - 112.5, 0.001);
  EXPECT_EQ(program.tables.PlatMemTable.RecordCount(), 2);
}

TEST_F(Payment, TheBulkOperatorPostsWithoutAChronologyRow) {
  program.g.polzovatel = std::string(kBulkOperator);
  OpenPanel(0);
  EXPECT_EQ(Post("100", ""), "");  // and no note in the balance block
  EXPECT_EQ(Query("select count(*) from plat0325"), "1\n");
  EXPECT_EQ(Query("select count(*) from NEW_TABLE where dei starting with 'Оплата '"), "0\n");
}

TEST_F(Payment, RefusalsAndFailuresWriteNothingAndKeepThePanelOpen) {
  struct Case {
    const char* kind;
    const char* amount;
    std::string remark;
    const char* told;
  };
  for (const Case& c : {Case{"", "10", "", kUnknownKind}, Case{"x Прочее", "10", "", kUnknownKind},
                        Case{"1", "1,2,3", "", kBadAmount}, Case{"1", "", "", kBadAmount},
                        // A payment of nothing uses up no receipt number.
                        Case{"1", "0,00", "", kZeroAmount}, Case{"1", "-0,00", "", kZeroAmount},
                        Case{"1", "0", "", kZeroAmount},
                        // A remark longer than its column is refused naming it, however long it is.
                        Case{"1", "10", std::string(101, 'a'), kRemarkTooLong},
                        Case{"1", "10", std::string(10000, 'a'), kRemarkTooLong}}) {
    SCOPED_TRACE(std::string(c.kind) + " / " + c.amount);
    Open("101");
    Run("key Down\nkey Enter\n");
    program.form.Edit18.SetText(c.kind);
    program.form.Edit22.SetText(c.amount);
    program.form.Memo2.SetText(c.remark);
    program.form.Image55.Show();
    program.form.Edit2.SetFocus();
    const std::string told = Run("key Enter\nmessages\n");
    EXPECT_EQ(told.rfind("1" + std::string(c.told), 0), 0u) << told;
    EXPECT_EQ(Get("focKart"), "21");
    EXPECT_EQ(Show("Image47"), "True");
    EXPECT_EQ(Query("select count(*) from plat0325"), "0\n");
    EXPECT_EQ(Query("select numkvit from pass where ID = 77"), "41\n");
    EXPECT_EQ(Query("select SUMMA_OP from kart0325 where ID = '1'"), "\\N\n");
    EXPECT_EQ(Query("select count(*) from NEW_TABLE where dei starting with 'Оплата '"), "0\n");
    Run("key Esc\nkey Esc\n");
  }
}

// With the Russian layout the keys of "." and "," type "ю" and "б": the amount takes them as the separator
// they stand for, never dropping them into a sum a hundred times too large; what is still no amount is
// refused in words and nothing is posted.
TEST_F(Payment, AnAmountTypedWithTheRussianLayoutsSeparatorKeysIsPostedAsMeant) {
  struct Case {
    std::u8string_view typed;
    const char* shown;
    const char* stored;  // nothing: refused
  };
  const Case cases[] = {{u8"123ю45", "123.45", "123.45"}, {u8"7б50", "7,50", "7.5"}, {u8"10Ю5", "10.5", "10.5"},
                        {u8"2Б05", "2,05", "2.05"},       {u8"1ю2ю3", "1.2.3", nullptr}, {u8"5б555", "5,555", nullptr}};
  for (const Case& c : cases) {
    const std::string typed(c.typed.begin(), c.typed.end());
    SCOPED_TRACE(typed);
    Sql("delete from plat0325");
    OpenPanel(0);
    ASSERT_EQ(Run("key Enter\nfocused\n"), "Edit22\n");
    program.form.Edit22.SelectAll();
    EXPECT_EQ(Run("type " + typed + "\nshow Edit22\nkey Enter\nkey Enter\n"), "Edit22.Text=" + std::string(c.shown) + "\n");
    const std::string told = Run("messages\n");
    if (c.stored) {
      EXPECT_EQ(Query("select SUMMA from plat0325"), std::string(c.stored) + "\n");
    } else {
      EXPECT_EQ(told, "1" + std::string(kBadAmount) + "\n");
      EXPECT_EQ(Query("select count(*) from plat0325"), "0\n");
      EXPECT_EQ(Run("focused\n"), "Edit22\n");
      Run("key Esc\n");  // the panel
    }
    Run("key Esc\n");  // the card
  }
}

TEST_F(Payment, AFiscalKindPrintsTheReceiptAndSellsTheFiscalReceipt) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  OpenPanel(1);  // "e Касса", marked for the receipt
  Post("250.00", "наличными");
  EXPECT_EQ(Get("focKart"), "21");
  EXPECT_EQ(Show("Image57"), "True");
  EXPECT_EQ(Run("key Enter\nget focKart\nshow Image47\nmessages\n"), "focKart=2\nImage47.Visible=False\n");

  ASSERT_TRUE(cups.WaitForOutput(30, tv::test::PrivateCups::kSecondPrinter)) << "nothing printed";
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output(tv::test::PrivateCups::kSecondPrinter)));
  const auto pages = tv::test::PdfFixedWidthPages(cups.Output(tv::test::PrivateCups::kSecondPrinter));
  ASSERT_EQ(pages.size(), 1u);
  std::string printed;
  for (const std::string& line : pages[0]) printed += line + "\n";
  EXPECT_NE(printed.find("Квитанция №00000042 от 05 Март 2025г."), std::string::npos) << printed;
  EXPECT_NE(printed.find("Лицевой счет: 101  ФИО: Иванов И.И."), std::string::npos) << printed;
  EXPECT_NE(printed.find("05.03.2025 |   250,00"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Кассир: ________________ Петрова"), std::string::npos) << printed;

  const std::string journal = Journal();
  EXPECT_NE(journal.find("Password = ***\nPrice = 250\nQuantity = 1\nTax1 = 1\nTax2 = 1\nTax3 = 0\nTax4 = 0\nSale\nStringForPrinting = "),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find("Summ1 = 250\nCloseCheck\n"), std::string::npos) << journal;
}

TEST_F(Payment, AFailingRegisterCancelsTheCheckAndThePaymentStays) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  std::ofstream(dir.Path() / data::kIniFileName, std::ios::app) << fiscal::kJournalFailKey << " = CloseCheck 80 Нет бумаги\n";
  OpenPanel(1);
  Post("250", "");
  const std::string told = Run("key Enter\nmessages\n");
  EXPECT_EQ(told, "1" + std::string(kNoFiscalReceipt) + "\\n80: Нет бумаги\n");
  EXPECT_NE(Journal().find("CancelCheck"), std::string::npos) << Journal();
  EXPECT_EQ(Query("select count(*) from plat0325"), "1\n");
}

TEST_F(Payment, ThePrintMenuReprintsTheReceipt) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  Open("102");  // no services: the payment panel refuses, the print menu still prints
  EXPECT_EQ(Run("key Down\nkey Enter\nget focKart\nmessages\n"),
            "focKart=2\n1" + std::string(kNoServicesRefusal) + "\n");
  program.g.focKart = "617";
  EXPECT_EQ(Run("key Enter\nget focKart\nmessages\n"), "focKart=617\n");
  ASSERT_TRUE(cups.WaitForOutput(30, tv::test::PrivateCups::kSecondPrinter)) << "nothing printed";
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output(tv::test::PrivateCups::kSecondPrinter)));
  const std::string text = tv::test::PdfText(cups.Output(tv::test::PrivateCups::kSecondPrinter));
  EXPECT_NE(text.find("Лицевой счет: 102"), std::string::npos) << text;
}

// The card switched to February prints February's receipt: headed with February, the month of its figures,
// though printed on the 5th of March.
TEST_F(Payment, TheReceiptOfAnOlderMonthIsHeadedWithThatMonth) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  Open("101");
  ASSERT_EQ(Run("key Up x2\nkey Enter\nshow Label33 Text\n"), "Label33.Text=Февраль 2025\n");
  program.g.focKart = "617";
  EXPECT_EQ(Run("key Enter\nmessages\n"), "");
  ASSERT_TRUE(cups.WaitForOutput(30, tv::test::PrivateCups::kSecondPrinter)) << "nothing printed";
  const auto pages = tv::test::PdfFixedWidthPages(cups.Output(tv::test::PrivateCups::kSecondPrinter));
  ASSERT_EQ(pages.size(), 1u);
  int headed = 0, dated = 0;
  for (std::string line : pages[0]) {
    line.erase(line.find_last_not_of(' ') + 1);
    headed += line == std::string(76, ' ') + "Февраль 2025г.";
    dated += line.starts_with("Квитанция №") && line.ends_with(" от 05 Март 2025г.");
  }
  EXPECT_EQ(headed, 2);
  EXPECT_EQ(dated, 2);
}

TEST_F(Payment, F7AddsANoteToTheChronologyAndEscWritesNothing) {
  Open("101");
  Run("key Down x2\nkey Enter\n");  // the service panel open: F7 still opens the note
  EXPECT_EQ(Run("key F7\nshow Image391\nfocused\n"), "Image391.Visible=True\nMemo14\n");
  EXPECT_EQ(Run("type звонок о'долге\nkey Left\nkey Enter\nshow Image391\nfocused\n"),
            "Image391.Visible=False\nEdit2\n");
  const std::string today = os::FormatShortDate(os::Today());
  EXPECT_EQ(Query("select ID, dat, tx, znach, oper, dei from NEW_TABLE where oper = 'Петрова'"),
            "1\t" + today + "\t\t\tПетрова\tДобавлено: звонок о'долге\n");
  EXPECT_EQ(Run("key F7\ntype не то\nkey Esc\nshow Image391\nget focKart\n"), "Image391.Visible=False\nfocKart=31\n");
  EXPECT_EQ(Query("select count(*) from NEW_TABLE where dei starting with 'Добавлено: не'"), "0\n");
}

// The note is kept after "Добавлено: " in a column of 1000 characters: 989 letters are its limit. A longer
// one is refused in words naming the note and that limit, the panel stays open with it, nothing is written.
TEST_F(Payment, ANoteLongerThanItsColumnHoldsIsRefusedNamingItsLimit) {
  Open("101");
  std::string note;
  for (int i = 0; i < 989; ++i) note += "ж";
  EXPECT_EQ(Run("key F7\ntype " + note + "я\nkey Enter\nshow Image391\nfocused\nmessages\n"),
            "Image391.Visible=True\nMemo14\n1Запись не добавлена в хронологию! Заметка длиннее 989 символов.\n");
  EXPECT_EQ(Query("select count(*) from NEW_TABLE where dei starting with 'Добавлено: ж'"), "0\n");
  EXPECT_EQ(Run("key Backspace\nkey Enter\nshow Image391\nmessages\n"), "Image391.Visible=False\n");
  EXPECT_EQ(Query("select char_length(dei) from NEW_TABLE where dei starting with 'Добавлено: ж'"), "1000\n");
}

}  // namespace
}  // namespace tv::cards::test
