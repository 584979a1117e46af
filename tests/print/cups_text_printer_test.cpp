/*
 * Prints text jobs through a private CUPS instance and reads back the PDF it produces. The cases
 * cover the default destination, a printer named in an ini file, an unknown printer, and no print
 * service answering. Fixture tests skip when the private CUPS is not running; the last test needs
 * none, since it points the client at a socket that nothing serves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/os/ini_file.h"
#include "platform/print/print_error.h"
#include "platform/print/text_printer.h"
#include "support/pdf_layout.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"
#include "support/temp_dir.h"

namespace tv::print {
namespace {

// Two copies of a receipt, split by a 90-dash rule, go in through one AddText, so the first test
// expects them as five lines on a single page.
TextJob TwoCopies() {
  std::string copy = "Квитанция №00000042 от 01 марта 2024г.\nЛицевой счет: 100200  ФИО: Иванов И.И.\n";
  TextJob job;
  job.AddText(copy + std::string(90, '-') + "\n" + copy);
  return job;
}

class CupsTextPrinterTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp spares machines without a runnable CUPS from failing.
    if (!cups_.Running()) GTEST_SKIP() << cups_.Error();
  }
  test::PrivateCups cups_;
};

TEST_F(CupsTextPrinterTest, WithoutASettingTheDefaultDestinationPrints) {
  os::IniFile ini;
  CupsTextPrinter(PrinterName(ini)).Print(TwoCopies(), "Квитанция");
  ASSERT_TRUE(cups_.WaitForOutput(30)) << "nothing printed";
  std::string copy[] = {"Квитанция №00000042 от 01 марта 2024г.", "Лицевой счет: 100200  ФИО: Иванов И.И."};
  std::vector<std::vector<std::string>> page = {{copy[0], copy[1], std::string(90, '-'), copy[0], copy[1]}};
  EXPECT_EQ(test::PdfFixedWidthPages(cups_.Output()), page);
  EXPECT_TRUE(test::PdfLayoutIsClean(cups_.Output()));
}

TEST_F(CupsTextPrinterTest, ThePrinterNamedInTheSettingsPrints) {
  test::TempDir dir;
  auto file = dir.Path() / "tarvelon.ini";
  std::ofstream(file) << kPrinterKey << " = " << test::PrivateCups::kSecondPrinter << "\n";
  // A format of 90 columns by 2 lines splits the three lines over two pages, which the page count
  // below checks.
  TextJob job({90, 2});
  job.AddText("строка 1\nстрока 2\nстрока 3");
  CupsTextPrinter(PrinterName(os::IniFile::Load(file))).Print(job, "Квитанции");
  ASSERT_TRUE(cups_.WaitForOutput(30, test::PrivateCups::kSecondPrinter)) << "nothing printed";
  // The default destination must have no output, which shows that the job went only to the named
  // printer.
  EXPECT_FALSE(std::filesystem::exists(cups_.Output()));
  EXPECT_EQ(test::PdfPages(cups_.Output(test::PrivateCups::kSecondPrinter)), 2);
  EXPECT_TRUE(test::PdfLayoutIsClean(cups_.Output(test::PrivateCups::kSecondPrinter)));
  EXPECT_NE(test::PdfText(cups_.Output(test::PrivateCups::kSecondPrinter)).find("строка 3"), std::string::npos);
}

TEST_F(CupsTextPrinterTest, AnUnknownPrinterIsNamedInTheError) {
  try {
    CupsTextPrinter("kassa-2").Print(TwoCopies(), "Квитанция");
    FAIL() << "printed on a printer that does not exist";
  } catch (const PrintError& e) {
    EXPECT_NE(std::string(e.what()).find("kassa-2"), std::string::npos) << e.what();
  }
}

// A print service that does not answer is told as such, not as a printer missing from it: with the
// default destination and with one named.
TEST(CupsTextPrinter, NoPrintServerIsAClearError) {
  test::TempDir dir;
  const std::string socket = (dir.Path() / "nobody.sock").string();
  // For the rest of the test, the client is pointed at a socket path in the temp folder that no
  // server listens on.
  test::CupsServerScope nobody(socket);
  for (const char* printer : {"", "kassa-2"}) {
    SCOPED_TRACE(printer);
    try {
      CupsTextPrinter(printer).Print(TwoCopies(), "Квитанция");
      FAIL() << "printed without a print service";
    } catch (const PrintError& e) {
      // rfind(..., 0) == 0 checks that the message starts with the unavailability text and the
      // socket path, for both the default and the named printer.
      EXPECT_EQ(std::string(e.what()).rfind("Служба печати недоступна (" + socket + "): ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace tv::print
