#include <gtest/gtest.h>

#include <fstream>

#include "office_fixtures.h"
#include "platform/office/cups_printer.h"
#include "platform/office/office_error.h"
#include "support/pdf_layout.h"
#include "support/private_cups.h"
#include "program/document_output.h"

namespace tv::program {
namespace {

// The whole way to paper: the filled template saved as buf.xls, turned into PDF by LibreOffice and
// printed on the default printer of a CUPS scheduler of the test's own, whose output is a file.
TEST(Printing, FinishedDocumentReachesTheDefaultPrinter) {
  test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  test::TempDir dir;
  DocumentOutputSetup setup{dir.Path(), test::ProgramDir(), [] { return 0; }, [] { return 1000; }, {}};
  DocumentOutput output(setup, office::DefaultOfficeServices());
  office::Worksheet& sheet = output.OpenTemplate("k2.xlsx").ActiveSheet();
  sheet.Cells(1, 2) = "Иванов Иван Иванович";
  sheet.Cells(1, 10) = "Л/С: 100200";
  sheet.Cells(5, 2) = "ИСТОРИЯ СОБЫТИЙ";
  sheet.Range(5, 2, 5, 11).MergeCells(true).HorizontalAlignment(3);
  output.FinishDocument();
  output.CloseSpreadsheet();
  ASSERT_TRUE(cups.WaitForOutput(30)) << "nothing printed";
  EXPECT_TRUE(test::PdfLayoutIsClean(cups.Output()));
  std::string text = test::PdfText(cups.Output());
  EXPECT_NE(text.find("Иванов Иван Иванович"), std::string::npos) << text;
  EXPECT_NE(text.find("Л/С: 100200"), std::string::npos) << text;
  EXPECT_NE(text.find("ИСТОРИЯ СОБЫТИЙ"), std::string::npos) << text;
}

TEST(Printing, NoDefaultPrinterIsAClearError) {
  test::TempDir dir;
  test::CupsServerScope nobody((dir.Path() / "nobody.sock").string());
  auto pdf = dir.Path() / "x.pdf";
  std::ofstream(pdf) << "%PDF-1.4\n";
  office::CupsPrinter printer;
  EXPECT_THROW(printer.PrintPdf(pdf, "x"), office::OfficeError);
}

}  // namespace
}  // namespace tv::program
