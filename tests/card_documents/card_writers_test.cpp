// The three card documents written into their real templates from tables of one account, and read back
// from the sheet: where each block lands, what an empty section leaves, and the certificate's wording.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "cards/card_documents.h"
#include "data/text_helpers.h"
#include "memtable/rows.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_output.h"
#include "support/long_text.h"
#include "support/pdf_layout.h"
#include "support/temp_dir.h"

namespace tv::cards {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using tv::testing::Load;
// T and F shorten the field types so each table's column list fits on one line of Load.
constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;
// The signature line the context carries; tests look for it on the sheet to find where the
// document ends after the variable-length sections.
constexpr const char* kSignature = "Бухгалтер: ________________ Смирнова";

// Fixture that fills every table one card needs with one account's rows, opens a template into
// book_, and lets the writers fill it. Tests then read cells, styles and the printed PDF back from
// the same workbook.
class CardWriters : public ::testing::Test {
 protected:
  // The lookup tables get small contents, and the four per-account tables get their columns but no
  // rows, so each test adds only the rows it checks.
  CardWriters() {
    // With no birth date and no phone, the header's third row holds only the residents text. The
    // balance of 100 is a debt for the certificate.
    Account("", "", 100);
    Load(t.lastMemTable, {{"PRED", T}}, {{"МУП Водоканал"}});
    // Meter kinds 1 and 2, tariffs 1 and 2, charge kinds 1 and 2 and service norm 1 exist. Codes
    // outside these let tests see lookups that find nothing.
    Load(t.pribuchMemTable, {{"ID", T}, {"PRIB", T}}, {{"1", "ХВС"}, {"2", "ГВС"}});
    // 25.456 checks the rounding: the statement shows it as "25,46".
    Load(t.tarifMemTable, {{"KOD", T}, {"TARIF", F}}, {{"1", 40.0}, {"2", 25.456}});
    Load(t.vid_nachisMemTable, {{"ID", T}, {"NAME", T}}, {{"1", "Водоснабжение"}, {"2", "Водоотведение"}});
    Load(t.udobMemTable, {{"KOD", T}, {"NAME", T}, {"NORM", F}}, {{"1", "Вода на человека", 3.5}});
    // The addresses of these four members are the ones Empty recognises.
    for (MemTable* m : {&t.countsMemTable, &t.saldoMemTable, &t.kart_uMemTable, &t.hronMemTable}) Empty(*m);
  }

  // Replaces the account table with a single row, id "1" and code "101". Only the birth date, the
  // phone and the balance vary between tests.
  void Account(const std::string& born, const std::string& phone, double saldo) {
    Load(t.KartMemTable,
         {{"ID", T}, {"KOD", T}, {"NAME", T}, {"ADR", T}, {"DATA_R", T}, {"N_TEL", T}, {"SALDO", F}, {"NPI", T},
          {"ULI", T}, {"DOMI", F}, {"KORP", T}, {"KVI", F}},
         {{"1", "101", "Иванов Иван Иванович", "п. Лесной, ул. Садовая, д. 5", born, phone, saldo, "Лесной",
           "Садовая", 5.0, "", 0.0}});
  }

  // Chooses the columns by comparing m's address with the fixture's tables. Any other table gets
  // the chronology's columns, so it may be called only with the four tables the constructor
  // passes.
  void Empty(MemTable& m) {
    if (&m == &t.countsMemTable)
      Load(m, {{"ID", T}, {"PR_COUNT", T}, {"VM_NOMER", T}, {"VM_POKK", T}, {"DATA_POKK", T}, {"VM_DK", T}}, {});
    else if (&m == &t.saldoMemTable)
      Load(m, {{"ID_TARIF", T}, {"PR_NACH", T}, {"SUMMA", F}}, {});
    else if (&m == &t.kart_uMemTable)
      Load(m, {{"KOD_UD", T}, {"KOIF", T}, {"DATA_N", T}, {"DATA_K", T}}, {});
    else
      Load(m, {{"OPER", T}, {"DAT", T}, {"DEI", T}, {"ZNACH", T}, {"TX", T}}, {});
  }

  // Opening a template replaces book_ and destroys the previous workbook, so a Worksheet reference
  // from an earlier call must not be used after the next one.
  office::Worksheet& Sheet(const char* template_name) {
    book_ = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / template_name);
    return book_->ActiveSheet();
  }

  std::string At(office::Worksheet& s, int row, int col) { return s.Cells(row, col).Text(); }
  // Maps the cell's style index to the workbook's horizontal alignment value; tests compare it
  // with the raw numbers the writers set.
  int Align(office::Worksheet& s, int row, int col) { return book_->GetStyles().HorizontalAlignment(s.StyleOf({row, col})); }
  // The sheet as it prints: converted to PDF, every cell's text on the pages, whole and apart from the others.
  ::testing::AssertionResult PrintsWhole(office::Worksheet& s, const std::string& name) {
    // The PDF is named after the document, so Pages and OnFirstPage can read it after PrintsWhole;
    // they must be called after it.
    const std::filesystem::path pdf = pdfs_.Path() / (name + ".pdf");
    office::SaveAs(*book_, pdf, office::FileFormat::Pdf, office::LibreOffice::Shared());
    // The sheet's texts are taken after writing, so both the template's own texts and the written
    // values must print whole.
    return tv::test::PdfLayoutIsClean(pdf, tv::test::SheetTexts(s));
  }
  int Pages(const std::string& name) {
    // Counts the pages that PrintsWhole wrote under the same name.
    return static_cast<int>(tv::test::ReadPdfLayout(pdfs_.Path() / (name + ".pdf")).size());
  }
  bool OnFirstPage(const std::string& name, const std::string& word) {
    const auto pages = tv::test::ReadPdfLayout(pdfs_.Path() / (name + ".pdf"));
    // Compares whole words, so "СОБЫТИЙ" matches the title's second word; a PDF with no pages
    // gives false.
    return !pages.empty() && std::any_of(pages[0].words.begin(), pages[0].words.end(),
                                         [&](const tv::test::PdfWord& w) { return w.text == word; });
  }

  // Every text the card's documents take from the database at the length of its column.
  void LongestValues() {
    using tv::test::LongText;
    // The code has 11 characters, name and address 150, the phone 31, and the balance is the
    // largest value the certificate test also sets.
    Load(t.KartMemTable,
         {{"ID", T}, {"KOD", T}, {"NAME", T}, {"ADR", T}, {"DATA_R", T}, {"N_TEL", T}, {"SALDO", F}, {"NPI", T},
          {"ULI", T}, {"DOMI", F}, {"KORP", T}, {"KVI", F}},
         {{"1", "12345678901", LongText("Константинопольская-Щербацкая Александра Владимировна ", 150),
           LongText("Российская Федерация, Сосновский район, село Верхне-Александровское, переулок Широкий, ", 150),
           "31.12.1999г", LongText("+7 (999) 123-45-67, 8 (3452) 12-34-56 ", 31), 9999999.99, "Сосновка", "Широкий",
           1.0, "", 0.0}});
    Load(t.lastMemTable, {{"PRED", T}},
         {{LongText("Муниципальное унитарное предприятие «Водоканал городского округа Сосновский» ", 200)}});
    Load(t.pribuchMemTable, {{"ID", T}, {"PRIB", T}},
         {{"1", LongText("Счётчик холодной воды крыльчатый многоструйный ", 50)}});
    // Two meters on account 1, each with a 101-letter number. The second has its readings and
    // dates in a form without the "г" suffix.
    Load(t.countsMemTable, {{"ID", T}, {"PR_COUNT", T}, {"VM_NOMER", T}, {"VM_POKK", T}, {"DATA_POKK", T}, {"VM_DK", T}},
         {{"1", "1", LongText("ЗАВОДСКОЙ-НОМЕР-0123456789-", 101), "12345678901", "31.12.2025г", "31.12.2030г"},
          {"1", "1", LongText("0123456789", 101), "99999999,99", "01.01.2025", "01.01.2031"}});
    Load(t.tarifMemTable, {{"KOD", T}, {"TARIF", F}}, {{"1", 9999999.99}, {"2", 25.456}});
    Load(t.vid_nachisMemTable, {{"ID", T}, {"NAME", T}},
         {{"1", LongText("Холодное водоснабжение для нужд содержания имущества ", 50)}, {"2", "Водоотведение"}});
    // The balances point at tariff 1, whose value is the widest number, and at tariff 2.
    Load(t.saldoMemTable, {{"ID_TARIF", T}, {"PR_NACH", T}, {"SUMMA", F}}, {{"1", "1", 10.0}, {"2", "2", 20.0}});
    Load(t.udobMemTable, {{"KOD", T}, {"NAME", T}, {"NORM", F}},
         {{"1", LongText("Водопровод, канализация, ванна с душем длиной более ", 50), 9999999.99}});
    Load(t.kart_uMemTable, {{"KOD_UD", T}, {"KOIF", T}, {"DATA_N", T}, {"DATA_K", T}},
         {{"1", "1234567,89", "01.01.2024г", "31.12.2099г"}});
    // Twelve entries at their columns' full lengths push the chronology past one page, which the
    // printing test requires.
    std::vector<std::vector<Value>> entries;
    for (int i = 0; i < 12; ++i)
      entries.push_back({LongText("Константинопольская-Щербацкая Александра ", 50), "10.03.2025 12:30:00",
                         LongText("Изменено: лицевой счёт переведён на новый тариф по заявлению абонента, ", 1000),
                         LongText("значение до изменения и значение после изменения ", 150),
                         LongText("примечание оператора к изменению карточки ", 250)});
    Load(t.hronMemTable, {{"OPER", T}, {"DAT", T}, {"DEI", T}, {"ZNACH", T}, {"TX", T}}, entries);
    // The residents and signature texts are printed in the header and signature rows, so they are
    // lengthened too.
    c.residents = "Кол-во проживающих: 99999.  Контролер: " +
                  LongText("Константинопольский-Щербацкий Александр Владимирович ", 100);
    c.signature = LongText("Заместитель главного бухгалтера по расчётам с населением и юридическими лицами ", 100) +
                  ": ________________ " + LongText("Константинопольская ", 20);
  }

  // True only when the cell's style has both a left and a bottom edge. Tests use it to see where a
  // section's grid stops.
  bool Framed(office::Worksheet& s, int row, int col) {
    const office::Styles& st = book_->GetStyles();
    const int xf = s.StyleOf({row, col});
    return st.HasEdge(xf, office::Edge::Left) && st.HasEdge(xf, office::Edge::Bottom);
  }

  tv::test::TempDir pdfs_;
  data::Tables t;
  // Today is 5 March 2025; the certificate prints it as "05 Март 2025".
  CardDocumentContext c{"Кол-во проживающих: 3.  Контролер: Петров П.П.", kSignature, year(2025) / month(3) / day(5)};
  // Owns the workbook the last Sheet call opened; every Worksheet reference points into it.
  std::unique_ptr<office::Workbook> book_;
};

TEST_F(CardWriters, EmptyChronologySaysSoUnderTheTitleAndSignsTwoRowsLower) {
  office::Worksheet& s = Sheet(kCardTemplate);
  // The height before writing. Without a birth date or a phone, row 3 keeps it.
  const double template_height = s.RowHeight(3);
  WriteChronology(s, t, c);
  EXPECT_EQ(At(s, 1, 2), "Иванов Иван Иванович");
  EXPECT_EQ(At(s, 2, 2), "Адрес: п. Лесной, ул. Садовая, д. 5");
  EXPECT_EQ(At(s, 1, 10), "Л/С: 101");
  EXPECT_EQ(At(s, 3, 2), c.residents) << "no birth date and no phone: the residents alone";
  EXPECT_DOUBLE_EQ(s.RowHeight(3), template_height);
  EXPECT_EQ(At(s, 5, 2), "ИСТОРИЯ СОБЫТИЙ");
  EXPECT_TRUE(s.Cells(5, 2).MergeCells());
  EXPECT_EQ(Align(s, 5, 2), 3);
  EXPECT_EQ(At(s, 6, 2), "Нет данных");
  // The blank row between the sections and the signature.
  EXPECT_EQ(At(s, 7, 2), "");
  EXPECT_EQ(At(s, 8, 2), kSignature);
  EXPECT_EQ(At(s, 9, 2), "МУП Водоканал");
  // The supplier's name from the last table stands under the signature.
  EXPECT_EQ(Align(s, 9, 2), 2);
}

TEST_F(CardWriters, ChronologyTakesTwoRowsAnEntryWithOnlyThePartsItHolds) {
  // Birth date and phone are set, so the header gets one extra line.
  Account("01.02.1960", "89001234567", 0);
  // Each entry takes two rows from row 6. The first row holds the operator and the date without
  // its time. The second holds the action, the value and the text, each preceded by a blank; null
  // parts are left out.
  Load(t.hronMemTable, {{"OPER", T}, {"DAT", T}, {"DEI", T}, {"ZNACH", T}, {"TX", T}},
       {{"Смирнова", "10.03.2025 12:30:00", "Оплата", "150", "руб."},
        {"Петров", "11.03.2025", Value::Null(), Value::Null(), Value::Null()},
        {"Петров", "12.03.2025", Value::Null(), Value::Null(), "звонок"}});
  office::Worksheet& s = Sheet(kCardTemplate);
  const double template_height = s.RowHeight(3);
  WriteChronology(s, t, c);
  EXPECT_EQ(At(s, 3, 2), "Дата рождения 01.02.1960 Номер тел.: 89001234567\n" + c.residents);
  // One extra line before the residents doubles the row's height.
  EXPECT_DOUBLE_EQ(s.RowHeight(3), template_height * 2);
  EXPECT_EQ(At(s, 6, 2), "Смирнова 10.03.2025");
  EXPECT_EQ(At(s, 7, 2), " Оплата 150 руб.");
  EXPECT_EQ(At(s, 8, 2), "Петров 11.03.2025");
  EXPECT_EQ(At(s, 9, 2), "");
  EXPECT_TRUE(s.Cells(9, 2).MergeCells()) << "an entry without parts still has its merged row";
  // The third entry fills rows 10 and 11; only its text is present.
  EXPECT_EQ(At(s, 11, 2), " звонок");
  // With three entries: 2·3 + 7 = 13. The entries fill rows 6–11, row 12 stays blank, and the
  // signature goes on row 13.
  EXPECT_EQ(At(s, 13, 2), kSignature);  // 2N + 7
  EXPECT_EQ(At(s, 14, 2), "МУП Водоканал");

  // A date that does not parse makes the writer throw instead of writing the entry.
  Load(t.hronMemTable, {{"OPER", T}, {"DAT", T}, {"DEI", T}, {"ZNACH", T}, {"TX", T}},
       {{"Смирнова", "вчера", "Оплата", "1", "руб."}});
  EXPECT_THROW(WriteChronology(Sheet(kCardTemplate), t, c), std::runtime_error);
}

// Two meters, three opening balances and two services: the example layout, with the lookups that find
// nothing leaving their cells empty.
TEST_F(CardWriters, StatementSectionsFollowEachOtherWithOneEmptyRow) {
  Account("", "89001234567", 0);
  // Meter kind 9 is not among the kinds, so its row leaves the kind cell empty. The second meter
  // has no reading date.
  Load(t.countsMemTable, {{"ID", T}, {"PR_COUNT", T}, {"VM_NOMER", T}, {"VM_POKK", T}, {"DATA_POKK", T}, {"VM_DK", T}},
       {{"1", "1", "N-77", "112", "25.02.2025", "01.01.2030"}, {"1", "9", "N-78", "5", "", "01.01.2031"}});
  // Tariff 7 is unknown, so the third balance's tariff cell stays empty.
  Load(t.saldoMemTable, {{"ID_TARIF", T}, {"PR_NACH", T}, {"SUMMA", F}},
       {{"1", "1", 10.0}, {"2", "2", 20.0}, {"7", "2", 0.0}});
  // Service 8 has no norm, so its row gets no name and no merge but keeps its frame.
  Load(t.kart_uMemTable, {{"KOD_UD", T}, {"KOIF", T}, {"DATA_N", T}, {"DATA_K", T}},
       {{"1", "1,5", "01.01.2024", ""}, {"8", "1", "01.01.2024", ""}});
  office::Worksheet& s = Sheet(kCardTemplate);
  WriteAccountStatement(s, t, c);
  EXPECT_EQ(At(s, 3, 2), "Номер тел.: 89001234567\n" + c.residents);

  // The meters take a header at row 5 and rows 6–7. Row 8 is an unframed blank row before the next
  // section.
  EXPECT_EQ(At(s, 5, 2), "Прибор учета");
  EXPECT_EQ(At(s, 5, 5), "Номер");
  EXPECT_EQ(At(s, 6, 2), "ХВС");
  EXPECT_EQ(At(s, 6, 5), "N-77");
  EXPECT_EQ(At(s, 6, 7), "112");
  EXPECT_EQ(At(s, 6, 8), "25.02.2025");
  EXPECT_EQ(At(s, 6, 9), "01.01.2030");
  EXPECT_EQ(Align(s, 6, 7), 3);
  EXPECT_EQ(At(s, 7, 2), "") << "an unknown meter kind";
  EXPECT_EQ(At(s, 7, 5), "N-78");
  EXPECT_TRUE(Framed(s, 7, 9));
  EXPECT_FALSE(Framed(s, 8, 2));

  EXPECT_EQ(At(s, 9, 2), "Услуга");
  EXPECT_EQ(At(s, 9, 6), "Тариф");
  EXPECT_EQ(At(s, 10, 2), "Водоснабжение");
  // Tariffs are printed with two decimals and a comma: 40.0 becomes "40,00" and 25.456 becomes
  // "25,46".
  EXPECT_EQ(At(s, 10, 6), "40,00");
  EXPECT_EQ(At(s, 11, 6), "25,46");
  EXPECT_EQ(At(s, 12, 2), "Водоотведение");
  EXPECT_EQ(At(s, 12, 6), "") << "an unknown tariff";
  EXPECT_EQ(Align(s, 12, 6), 3);
  EXPECT_TRUE(Framed(s, 12, 6));

  // The services header follows blank row 13. The coefficient is printed as stored, and the norm
  // 3.5 gets two decimals.
  EXPECT_EQ(At(s, 14, 2), "Удобства");
  EXPECT_EQ(At(s, 15, 2), "Вода на человека");
  EXPECT_EQ(At(s, 15, 6), "1,5");
  EXPECT_EQ(At(s, 15, 7), "3,50");
  EXPECT_EQ(At(s, 15, 8), "01.01.2024");
  EXPECT_EQ(At(s, 16, 2), "") << "a service whose norm is gone";
  EXPECT_FALSE(s.Cells(16, 2).MergeCells());
  EXPECT_TRUE(Framed(s, 16, 2));

  // The services end at row 16, row 17 stays blank, and the signature goes on row 18.
  EXPECT_EQ(At(s, 18, 2), kSignature);
  EXPECT_EQ(At(s, 19, 2), "МУП Водоканал");
}

TEST_F(CardWriters, StatementWithoutSectionsSignsUnderTheHeader) {
  // With no meters, balances or services, the signature moves up to row 5, right under the header.
  office::Worksheet& s = Sheet(kCardTemplate);
  WriteAccountStatement(s, t, c);
  EXPECT_EQ(At(s, 5, 2), kSignature);
  EXPECT_EQ(At(s, 6, 2), "МУП Водоканал");
}

TEST_F(CardWriters, CertificateSaysNoDebtUnlessTheBalanceIsAbove0) {
  struct Case {
    double saldo;
    bool owes;
  };
  // The date text DataProp makes from today; both of the certificate's sentences embed it.
  const std::string on = data::DataProp(c.today);
  // Zero and negative balances count as no debt; 0.01 already owes. The certificate spells an owed
  // sum with SumNumToFull.
  for (Case k : {Case{0, false}, Case{-250.5, false}, Case{0.01, true}, Case{1234.5, true}}) {
    SCOPED_TRACE(k.saldo);
    Account("", "", k.saldo);
    // Each pass opens a fresh certificate, since Sheet replaces the previous workbook.
    office::Worksheet& s = Sheet(kCertificateTemplate);
    WriteDebtCertificate(s, t, c);
    EXPECT_EQ(At(s, 4, 2), "05 Март 2025");
    EXPECT_EQ(At(s, 4, 7), "МУП Водоканал\nЛицевой счет № 101");
    const std::string whom = " Дана Иванов Иван Иванович\nпроживающему(ей) по адресу п. Лесной, ул. Садовая, д. 5";
    const std::string expected =
        k.owes ? whom + " в том что задолженность перед МУП Водоканал на " + on + " составляет " +
                     data::SumNumToFull(k.saldo) + "."
               : whom + " в том что на " + on + " задолженности перед МУП Водоканал нет.";
    EXPECT_EQ(At(s, 9, 2), expected);
    EXPECT_EQ(At(s, 17, 2), kSignature);
  }
}

// The holder and the address at their 150 letters, the supplier at 200, the user's position at 100, the
// controller at 100, a meter's number at 101, kinds and norms at 50, readings, dates and coefficients at
// their columns' lengths: each document printed keeps every text whole on its pages, the chronology's
// twelve longest entries over several pages, the first of them under the header on the first page.
TEST_F(CardWriters, TheLongestValuesPrintWhole) {
  // The long values are loaded once; every document below reads the same tables.
  LongestValues();
  {
    office::Worksheet& s = Sheet(kCardTemplate);
    WriteChronology(s, t, c);
    EXPECT_TRUE(PrintsWhole(s, "chronology"));
    // Twelve long entries must spill past one page while the title stays on the first.
    EXPECT_GT(Pages("chronology"), 1);
    EXPECT_TRUE(OnFirstPage("chronology", "СОБЫТИЙ"));
  }
  {
    office::Worksheet& s = Sheet(kCardTemplate);
    WriteAccountStatement(s, t, c);
    EXPECT_TRUE(PrintsWhole(s, "statement"));
  }
  // Certificates with the largest positive and negative balances: one prints the owed sum in
  // words, the other the no-debt sentence.
  for (double saldo : {9999999.99, -9999999.99}) {
    SCOPED_TRACE(saldo);
    // Changes only the balance, in place on the loaded row; the other long values stay.
    t.KartMemTable.Edit();
    t.KartMemTable.FieldByName("SALDO").Set(Value(saldo));
    t.KartMemTable.Post();
    office::Worksheet& s = Sheet(kCertificateTemplate);
    WriteDebtCertificate(s, t, c);
    EXPECT_TRUE(PrintsWhole(s, "certificate"));
  }
}

}  // namespace
}  // namespace tv::cards
