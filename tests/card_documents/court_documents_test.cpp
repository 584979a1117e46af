// The pre-court claim (job 14) and the court application (job 15) from the card's print menu on account
// 101 (March 2025 open): the document printed on a CUPS queue of the test's own and read back as text,
// the account's mark and its chronology row checked in the database; an older month, a missing birth
// date and a sum that is no positive number change nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "card_fixture.h"
#include "data/text_helpers.h"
#include "panels/court_order.h"
#include "panels/court_panels.h"
#include "panels/print_periods.h"
#include "platform/office/workbook.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "support/long_text.h"
#include "support/pdf_layout.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"
#include "worker/jobs/job_list.h"

namespace tv::cards::test {
namespace {

namespace fs = std::filesystem;

// Keys from the open card to its print menu. kPreCourt then moves three items down and kCourt
// four, and Enter opens that document's panel.
constexpr const char* kToPrintMenu = "key Down x5\nkey Enter\nkey Enter\nkey Enter\n";
constexpr const char* kPreCourt = "key Down x3\nkey Enter\n";
constexpr const char* kCourt = "key Down x4\nkey Enter\n";

// Card fixture with the court panels and print periods attached. It prepares account 1 of March
// 2025 with a birth date, two balances and one charge kind, and prints through a private CUPS
// queue.
class CourtDocuments : public CardFixture {
 protected:
  CourtDocuments()
      : CardFixture([](program::Program& p, dispatch::Dispatcher& keys) {
          panels::AttachCourtPanels(p, keys);
          panels::AttachPrintPeriods(p);
        }) {
    // The jobs and Texts open these templates from the fixture's folder, not from the program
    // directory.
    for (const char* name : {"preds.xlsx", "3.xlsx"})
      fs::copy_file(fs::path(TARVELON_PROGRAM_DIR) / name, dir.Path() / name);
    // Each registered job runs its document function on this fixture's program when the print menu
    // starts it.
    program.jobs.Register(14, [this] { jobs::PreCourtClaim(program); });
    program.jobs.Register(15, [this] { jobs::CourtApplication(program); });
    // The operator's name is expected in the chronology row and on the court application.
    program.g.polzovatel = "Смирнова";
    program.g.rejimprint = 0;
    // The claim prints the full name; the application prints it upper-cased ("МУП ВОДОКАНАЛ
    // ГОРОДА").
    Sql("update last set predpri = 'МУП Водоканал города', pred = 'МУП Водоканал', adresall = 'г. Лесной, ул. Мира, 1'");
    // The upper-case name is expected after "Уважаемый(ая)"; the court application refuses to run
    // without the birth date.
    Sql("update kart0325 set name = 'ИВАНОВ ИВАН ИВАНОВИЧ', data_r = '02.03.1970' where id = '1'");
    // 1500.5 + 200 = 1700.5, the application's "1700,50". Both balances are of charge kind 1, and
    // the claim lists that kind once for each of them.
    Sql("insert into saldo0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 1500.5, '1', '1')");
    Sql("insert into saldo0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 200, '1', '2')");
    Sql("delete from vid_nachis");
    Sql("insert into vid_nachis (ID, name) values (1, 'Холодное Водоснабжение')");
    // The panels read the memory tables, so each table changed by SQL is reloaded.
    Reload(program.tables.vid_nachisMemTable, "SELECT * FROM vid_nachis");
    Reload(program.tables.lastMemTable, "SELECT * FROM last");
    Reload(program.tables.KartMemTable, "SELECT * FROM kart0325");
  }

  void Reload(MemTable& t, const char* statement) {
    auto rows = program.db.PassTable.Open({statement, {}});
    t.LoadFrom(*rows);
  }
  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  // Returns a marker text when nothing was printed, so the find checks that follow fail with it in
  // their messages.
  std::string Printed() {
    if (!cups.WaitForOutput(90)) return "nothing printed";
    EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output()));
    return tv::test::PdfText(cups.Output());
  }
  // The longest values the card and the requisites hold: a full name of 36 letters, an address of three
  // lines' length, the longest names of the organisation and of a charge kind.
  void LongestValues() {
    // Long values that still fit their columns: the organisation's names and address, a 36-letter
    // holder and a three-line address.
    Sql("update last set predpri = 'Муниципальное унитарное предприятие «Водоканал городского округа Лесной»', "
        "pred = 'МУП «Водоканал городского округа Лесной»', adresall = '624200, Свердловская область, г. Лесной, "
        "ул. Коммунистическая, д. 12, корп. 3, офис 105'");
    Sql("update kart0325 set name = 'КОНСТАНТИНОПОЛЬСКАЯ АНАСТАСИЯ ВЛАДИМИРОВНА', adr = 'Свердловская область, "
        "г. Лесной, ул. Коммунистическая, д. 112, корп. 3, кв. 145' where id = '1'");
    Sql("update vid_nachis set name = 'Холодное водоснабжение (прочие потребители)' where id = 1");
    Reload(program.tables.vid_nachisMemTable, "SELECT * FROM vid_nachis");
    Reload(program.tables.lastMemTable, "SELECT * FROM last");
    Reload(program.tables.KartMemTable, "SELECT * FROM kart0325");
  }
  // Every text at the full length of its column: the account's name and address (150 characters), the
  // organisation's full name and address (500), its short name (200), its phone and mail.
  void ColumnLimitValues() {
    // LongText fills each value to its column's length; the mail address has a fixed length.
    Sql("update last set predpri = '" + tv::test::LongText("Муниципальное унитарное предприятие «Водоканал» ", 500) + "', pred = '" +
        tv::test::LongText("МУП «Водоканал Сосновского муниципального района» ", 200) + "', adresall = '" +
        tv::test::LongText("456510, Челябинская область, Сосновский район, посёлок Красный Яр, ", 500) + "', telur = '" +
        tv::test::LongText("8 (351) 123-45-67, ", 50) + "', mail = '" + "abonentskiy-otdel.vodokanal-sosnovskiy-rayon@mail.ru" + "'");
    Sql("update kart0325 set name = '" + tv::test::LongText("Муниципальное бюджетное общеобразовательное учреждение ", 150) +
        "', adr = '" + tv::test::LongText("Российская Федерация, Сосновский муниципальный район, посёлок Красный Яр, ", 150) +
        "' where id = '1'");
    Reload(program.tables.lastMemTable, "SELECT * FROM last");
    Reload(program.tables.KartMemTable, "SELECT * FROM kart0325");
  }
  // What a document must show whole: its template's own texts and the values given.
  std::vector<std::string> Texts(const char* template_name, std::vector<std::string> values) {
    // The template's own texts are read from the copy the jobs print from.
    auto book = office::Workbook::Open(dir.Path() / template_name);
    std::vector<std::string> texts = tv::test::SheetTexts(book->ActiveSheet());
    texts.insert(texts.end(), values.begin(), values.end());
    return texts;
  }
  // The pages that hold the slip below the cutting line: its title, the holder's sentence and the signature.
  std::set<size_t> SlipPages() {
    // Page numbers start at 1. A single entry means the slip's words are not split between pages.
    std::set<size_t> on;
    const auto pages = tv::test::ReadPdfLayout(cups.Output());
    for (size_t p = 0; p < pages.size(); ++p)
      for (const tv::test::PdfWord& w : pages[p].words)
        if (w.text == "ВРУЧЕНИИ" || w.text == "Уведомлен(а)" || w.text == "Подпись") on.insert(p + 1);
    return on;
  }
  // Actions other than the two excluded are the only rows the court documents add; rows are
  // tab-joined date, operator and action, ordered by date.
  std::vector<std::string> Chronology() { return Sql("select dat, oper, dei from NEW_TABLE where id = '1' and dei not in ('Добавлено: звонок', 'Оплата') order by dat"); }

  tv::test::PrivateCups cups;
};

TEST_F(CourtDocuments, ThePreCourtClaimIsPrintedAndTheAccountMarkedWithItsChronologyRow) {
  // Without a running private queue, nothing could be printed, so the test is skipped.
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  Open("101");
  // Backspace clears the sum field before 1000.5 is typed. The messages line is the mark the claim
  // sets.
  ASSERT_EQ(Run(std::string(kToPrintMenu) + kPreCourt + "key Backspace x10\ntype 1000.5\nkey Enter\nwait idle\nmessages\n"),
            "1Пометка \"Извещение.\"\n");
  const std::string text = Printed();
  const auto account = Sql("select kod, name, adr from kart0325 where id = '1'");
  ASSERT_EQ(account.size(), 1u);
  for (std::string part : {std::string("Лицевой счет: 101"), std::string("Уважаемый(ая) ИВАНОВ ИВАН ИВАНОВИЧ"),
                           std::string("холодное водоснабжение, холодное водоснабжение."), std::string("1000,50"),
                           std::string("МУП Водоканал города"), std::string("01.03.2025г.")})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(Sql("select sood from kart0325 where id = '1'"), std::vector<std::string>{"Извещение."});
  // One chronology row: today's date, the operator and the claim's action with its sum.
  EXPECT_EQ(Chronology(), std::vector<std::string>{os::FormatShortDate(os::Today()) +
                                                   "\tСмирнова\tИзвещение о задолженности в сумме 1000,50"});
  // The card's memory table must carry the new mark too, not only the database.
  auto hold = program.tables.KartMemTable.Hold();
  EXPECT_EQ(program.tables.KartMemTable.FieldByName("sood").AsString(), "Извещение.");
}

TEST_F(CourtDocuments, TheCourtApplicationIsPrintedWithTheIdentityAndTheAccountGoesToCourt) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  Open("101");
  // After the magistrate and section number, Enter passes the next fields, then 5 and 77 fill the
  // two document numbers that follow.
  ASSERT_EQ(Run(std::string(kToPrintMenu) + kCourt + "type Петрова А.Б.\nkey Enter\ntype 12\nkey Enter\n"
                "key Enter\nkey Enter\nkey Enter\ntype 5\nkey Enter\ntype 77\nkey Enter\nkey Enter\nwait idle\nmessages\n"),
            "1Пометка \"В суде.\"\n");
  const std::string text = Printed();
  for (const std::string& part : {std::string("Судебного участка № 12"), std::string("Петрова А.Б."),
                                  std::string("Взыскиваемая сумма: 1700,50."), std::string("Дата рождения: 02.03.1970 г."),
                                  std::string("Паспорт: 4500 123456 ИНН: 7700 СНИЛС: 123-456"),
                                  std::string("Копия Постановление № 5"), std::string("Копия доверенности № 77"),
                                  std::string("МУП ВОДОКАНАЛ ГОРОДА"), std::string("Смирнова")})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  // The sum is also printed in words.
  EXPECT_NE(text.find(data::SumNumToFull(1700.5)), std::string::npos) << text;
  EXPECT_EQ(Sql("select sood from kart0325 where id = '1'"), std::vector<std::string>{"В суде."});
  EXPECT_EQ(Chronology(), std::vector<std::string>{os::FormatShortDate(os::Today()) +
                                                   "\tСмирнова\tПередача документов в суд на сумму 1700,50"});
}

TEST_F(CourtDocuments, ThePreCourtClaimPrintsTheLongestValuesWhole) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  LongestValues();
  Open("101");
  ASSERT_EQ(Run(std::string(kToPrintMenu) + kPreCourt + "key Backspace x10\ntype 1000.5\nkey Enter\nwait idle\nmessages\n"),
            "1Пометка \"Извещение.\"\n");
  ASSERT_TRUE(cups.WaitForOutput(90)) << "nothing printed";
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(
      cups.Output(), Texts("preds.xlsx", {"КОНСТАНТИНОПОЛЬСКАЯ АНАСТАСИЯ ВЛАДИМИРОВНА", "Адрес:", "Коммунистическая,"})));
  // The slip's "Адрес:" stands level with the first line of the address beside it.
  const auto pages = tv::test::ReadPdfLayout(cups.Output());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(SlipPages(), std::set<size_t>{1});
  // The label is the "Адрес:" with the largest y_min, which the test takes as the slip's. The
  // value is the "Свердловская" more than 20 to its right with the largest y_min; their tops must
  // be within 2.
  const tv::test::PdfWord *label = nullptr, *value = nullptr;
  for (const tv::test::PdfWord& w : pages[0].words)
    if (w.text == "Адрес:" && (!label || w.box.y_min > label->box.y_min)) label = &w;
  ASSERT_NE(label, nullptr);
  for (const tv::test::PdfWord& w : pages[0].words)
    if (w.text == "Свердловская" && w.box.x_min > label->box.x_max + 20 && (!value || w.box.y_min > value->box.y_min)) value = &w;
  ASSERT_NE(value, nullptr);
  EXPECT_NEAR(label->box.y_min, value->box.y_min, 2);
}

TEST_F(CourtDocuments, TheCourtApplicationPrintsTheLongestValuesWhole) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  LongestValues();
  Open("101");
  ASSERT_EQ(Run(std::string(kToPrintMenu) + kCourt + "type Петрова А.Б.\nkey Enter\ntype 12\nkey Enter\n"
                "key Enter\nkey Enter\nkey Enter\ntype 5\nkey Enter\ntype 77\nkey Enter\nkey Enter\nwait idle\nmessages\n"),
            "1Пометка \"В суде.\"\n");
  ASSERT_TRUE(cups.WaitForOutput(90)) << "nothing printed";
  std::vector<std::string> texts = Texts("3.xlsx", {"КОНСТАНТИНОПОЛЬСКАЯ АНАСТАСИЯ ВЛАДИМИРОВНА", "Взыскиваемая сумма: 1700,50.",
                                                    "6. Реквизиты для перечисления МУП «Водоканал городского округа Лесной»"});
  // The template's placeholder is replaced by the identity row, so it is not expected on the page.
  std::erase(texts, "Паспорт: сведения отсутствуют");  // the identity row stands there
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output(), texts));
}

TEST_F(CourtDocuments, ThePreCourtClaimPrintsValuesAtTheirColumnsLengthWhole) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  ColumnLimitValues();
  Open("101");
  ASSERT_EQ(Run(std::string(kToPrintMenu) + kPreCourt + "key Backspace x10\ntype 1000.5\nkey Enter\nwait idle\nmessages\n"),
            "1Пометка \"Извещение.\"\n");
  ASSERT_TRUE(cups.WaitForOutput(90)) << "nothing printed";
  // The values are read back from the database as stored, at their full column lengths.
  const auto kart = Sql("select name, adr from kart0325 where id = '1'");
  const auto org = Sql("select predpri, adresall from last");
  ASSERT_EQ(kart.size(), 1u);
  ASSERT_EQ(org.size(), 1u);
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output(), Texts("preds.xlsx", {kart[0], org[0]})));
  // A slip split over two pages shows up as two page numbers.
  EXPECT_EQ(SlipPages().size(), 1u) << "the slip is split between pages";
}

// Every value at the length its column allows and a magistrate's name of 82 letters: the blocks grow, no
// text is cut or leaves the page.
TEST_F(CourtDocuments, TheCourtApplicationPrintsValuesAtTheirColumnsLengthWhole) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  ColumnLimitValues();
  Open("101");
  // An 82-letter magistrate's name must wrap inside its block.
  const std::string judge = "Константинопольская Преображенская Александра Викторовна, мировой судья участка № 12";
  ASSERT_EQ(Run(std::string(kToPrintMenu) + kCourt + "type " + judge + "\nkey Enter\ntype 12\nkey Enter\n"
                "key Enter\nkey Enter\nkey Enter\ntype 5\nkey Enter\ntype 77\nkey Enter\nkey Enter\nwait idle\nmessages\n"),
            "1Пометка \"В суде.\"\n");
  ASSERT_TRUE(cups.WaitForOutput(90)) << "nothing printed";
  const auto kart = Sql("select name, adr from kart0325 where id = '1'");
  const auto full_name = Sql("select predpri from last");
  const auto org = Sql("select adresall, mail from last");  // the phone follows "Тел/факс." without a blank
  ASSERT_EQ(kart.size(), 1u);
  ASSERT_EQ(org.size(), 1u);
  // The short name stands in brackets and inside sentences: the layout check watches it.
  std::vector<std::string> texts = Texts("3.xlsx", {judge, kart[0], text::ToUpper(full_name.at(0)), org[0]});
  std::erase(texts, "Паспорт: сведения отсутствуют");  // the identity row stands there
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output(), texts));
}

// Refused orders: nothing is made and nothing marked, and the operator is told why.
class RefusedCourtDocuments : public CourtDocuments {
 protected:
  // No mark in either month's table, no chronology row and no work file.
  void ExpectNothingChanged() {
    EXPECT_EQ(Sql("select sood from kart0325 where id = '1'"), std::vector<std::string>{""});
    EXPECT_EQ(Sql("select sood from kart0225 where id = '1'"), std::vector<std::string>{""});
    EXPECT_TRUE(Chronology().empty());
    EXPECT_FALSE(fs::exists(dir.Path() / "buf.xls"));
  }
};

TEST_F(RefusedCourtDocuments, ASumOfZeroKeepsThePanelOpenOnTheSum) {
  Open("101");
  EXPECT_EQ(Run(std::string(kToPrintMenu) + kPreCourt + "key Backspace x10\ntype 0,00\nkey Enter\nwait idle\nmessages\n"),
            "1" + std::string(panels::kSumNotPositive) + "\n");
  // The panel stays shown at the sum after the message.
  EXPECT_EQ(Show("Image303"), "True");
  EXPECT_EQ(Get("focKart"), "6131");
  ExpectNothingChanged();
}

TEST_F(RefusedCourtDocuments, TheCourtApplicationNeedsABirthDate) {
  // An empty birth date, reloaded so the card sees it.
  Sql("update kart0325 set data_r = '' where id = '1'");
  Reload(program.tables.KartMemTable, "SELECT * FROM kart0325");
  Open("101");
  EXPECT_EQ(Run(std::string(kToPrintMenu) + kCourt + "key Down x7\nkey Enter\nwait idle\nmessages\n"),
            "1Дата рождения не указана!\n");
  ExpectNothingChanged();
}

TEST_F(RefusedCourtDocuments, AnOlderMonthIsRefused) {
  Open("101");
  // Two steps up switch the card to February 2025, as Label33 shows.
  ASSERT_EQ(Run("key Up x2\nkey Enter\nshow Label33 Text\n"), "Label33.Text=Февраль 2025\n");
  // Resets the card's focus so kToPrintMenu starts from the same item as in the other tests.
  program.g.focKart = "1";  // back on the card's first item
  EXPECT_EQ(Run(std::string(kToPrintMenu) + kPreCourt + "key Backspace x10\ntype 100\nkey Enter\nwait idle\nmessages\n"),
            "1В данном периоде редактирование запрещено!\n");
  ExpectNothingChanged();
}

}  // namespace
}  // namespace tv::cards::test
