/*
 * Checks the card templates that sit beside the program and one of them in print. Each template
 * must be an A4 form set to fit its page, and a few merged cells and texts must sit where the
 * documents expect them. The certificate template is filled the way the card fills it and printed
 * through LibreOffice. It must give one page that holds every text, with no layout fault.
 */
#include <gtest/gtest.h>

#include "office_fixtures.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_output.h"
#include "platform/office/zip_package.h"
#include "support/pdf_layout.h"
#include "support/temp_dir.h"

namespace tv::office {
namespace {

// Each card template is an A4 form whose cells take what the card documents write.
TEST(Templates, AreA4FormsBesideTheProgram) {
  for (const char* name : {"k2.xlsx", "с17.xlsx", "sdol.xlsx", "otkl.xlsx", "zp.xlsx", "sved.xlsx", "real.xlsx", "real2.xlsx",
                           "dbal.xlsx", "odan.xlsx", "rs.xlsx", "ro.xlsx", "62.xlsx", "zad.xlsx", "preds.xlsx", "3.xlsx", "kvit.xlsx"}) {
    auto file = test::ProgramDir() / name;
    ASSERT_TRUE(std::filesystem::exists(file)) << name;
    // Only the first sheet of each template is checked.
    const std::string& sheet = ZipPackage::Read(file).Get("xl/worksheets/sheet1.xml");
    // paperSize 9 is A4 in the SpreadsheetML page setup, and fitToPage makes printing scale the
    // sheet to fit its page.
    EXPECT_NE(sheet.find("paperSize=\"9\""), std::string::npos) << name;
    EXPECT_NE(sheet.find("fitToPage=\"1\""), std::string::npos) << name;
  }
  auto k2 = Workbook::Open(test::ProgramDir() / "k2.xlsx");
  EXPECT_TRUE(k2->ActiveSheet().Cells(1, 2).MergeCells());
  EXPECT_TRUE(k2->ActiveSheet().Cells(3, 11).MergeCells());
  auto s17 = Workbook::Open(test::ProgramDir() / "с17.xlsx");
  EXPECT_EQ(s17->ActiveSheet().Cells(7, 2).Text(), "СПРАВКА");
  EXPECT_TRUE(s17->ActiveSheet().Cells(15, 11).MergeCells());
}

// The debt certificate as the card fills it, printed through LibreOffice: one page with every text.
TEST(Templates, FilledCertificatePrintsOnOnePage) {
  test::TempDir dir;
  auto book = Workbook::Open(test::ProgramDir() / "с17.xlsx");
  Worksheet& sheet = book->ActiveSheet();
  sheet.Cells(4, 2) = "15 Март 2023";
  sheet.Cells(4, 7) = "МУП Водоканал\nЛицевой счет № 100200";
  // A long text with a line feed, which wraps the cell; the page must still hold all of it.
  sheet.Cells(9, 2) = " Дана Иванову Ивану Ивановичу\nпроживающему(ей) по адресу ул. Ленина, д. 1, кв. 2 в том что на "
                      "пятнадцатое марта две тысячи двадцать третьего года задолженности перед МУП Водоканал нет.";
  sheet.Cells(17, 2) = "Бухгалтер: ________________ Петрова А.А.";
  auto pdf = dir.Path() / "certificate.pdf";
  SaveAs(*book, pdf, FileFormat::Pdf, LibreOffice::Shared());
  std::string text = test::PdfText(pdf);
  for (const char* expected : {"СПРАВКА", "Лицевой счет № 100200", "Дана Иванову Ивану Ивановичу", "задолженности перед",
                               "Бухгалтер: ________________ Петрова А.А."})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  // One page: the filled texts must not push the form onto a second page.
  EXPECT_EQ(test::PdfPages(pdf), 1);
  EXPECT_TRUE(test::PdfLayoutIsClean(pdf, test::SheetTexts(sheet)));
}

}  // namespace
}  // namespace tv::office
