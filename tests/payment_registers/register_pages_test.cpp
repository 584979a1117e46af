// The two registers filled straight into their templates with texts at their columns' length and
// printed by LibreOffice: every holder, address and kind's name printed whole, rows grown for them,
// headings broken between words.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "memtable/rows.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/text/text.h"
#include "support/long_text.h"
#include "support/pdf_layout.h"
#include "support/temp_dir.h"
#include "worker/documents/payment_registers.h"

namespace tv::worker {
namespace {

namespace fs = std::filesystem;
constexpr auto kText = FieldType::Text;
constexpr auto kFloat = FieldType::Float;

// The sheet saved and printed to PDF by LibreOffice.
fs::path Printed(office::Workbook& book, const tv::test::TempDir& dir) {
  book.Save(dir.Path() / "register.xlsx");
  const fs::path pdf = dir.Path() / "register.pdf";
  office::LibreOffice::Shared().Convert(dir.Path() / "register.xlsx", pdf, office::FileFormat::Pdf);
  return pdf;
}

// The kind register of the accounts' payments (rows as the month tables give them: ID, KOD, NAME, ADR
// and ID, DAT, SUMMA, PR_SUB, RAB_M), printed by LibreOffice, its pages checked and read.
std::vector<tv::test::PdfLayoutPage> PrintedKindRegister(const std::vector<std::vector<Value>>& kart,
                                                         const std::vector<std::vector<Value>>& plat,
                                                         const tv::test::TempDir& dir) {
  MemTable accounts("accounts"), payments("payments");
  tv::testing::Load(accounts, {{"ID", kText}, {"KOD", kText}, {"NAME", kText}, {"ADR", kText}}, kart);
  tv::testing::Load(payments, {{"ID", kText}, {"DAT", kText}, {"SUMMA", kFloat}, {"PR_SUB", kText}, {"RAB_M", kText}}, plat);
  const KindRegisterSetup setup{"Касса", "о", std::chrono::year{2025} / 3 / 1, std::chrono::year{2025} / 3 / 31,
                                "Кассир", "Иванова И.И."};
  auto book = office::Workbook::Open(fs::path(TARVELON_PROGRAM_DIR) / kKindRegisterTemplate);
  office::Worksheet& sheet = book->ActiveSheet();
  EXPECT_TRUE(FillKindRegister(sheet, accounts, payments, setup).empty());
  const fs::path pdf = Printed(*book, dir);
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(pdf, tv::test::SheetTexts(sheet)));
  return tv::test::ReadPdfLayout(pdf);
}

// `count` payments of short names.
std::vector<tv::test::PdfLayoutPage> PrintedKindRegister(int count, const tv::test::TempDir& dir) {
  std::vector<std::vector<Value>> kart, plat;
  for (int i = 1; i <= count; ++i) {
    const std::string id = std::to_string(i);
    kart.push_back({id, "10" + id, "Иванов Иван " + id, "Лесная, " + id});
    plat.push_back({id, "05.03.2025", 100.0 * i, "о", "Иванова"});
  }
  return PrintedKindRegister(kart, plat, dir);
}

TEST(RegisterPages, TheKindRegisterGrowsItsRowsForNamesAndAddressesAtTheirLength) {
  std::vector<std::vector<Value>> kart, plat;
  for (int i = 1; i <= 40; ++i) {
    const std::string id = std::to_string(i);
    // Every other account at its columns' 150 letters, the rest short.
    const bool longest = i % 2 == 1;
    kart.push_back({id, "10" + id,
                    longest ? tv::test::LongText("Муниципальное бюджетное общеобразовательное учреждение «Школа № " + id + "» ", 150)
                            : "Иванов Иван " + id,
                    longest ? tv::test::LongText("Российская Федерация, Сосновский муниципальный район, посёлок Красный Яр, ", 150)
                            : "Лесная, " + id});
    plat.push_back({id, "05.03.2025", 100.0 * i, "о", longest ? tv::test::LongText("Константинопольская Анастасия ", 50) : "Иванова"});
  }
  tv::test::TempDir dir;
  const auto pages = PrintedKindRegister(kart, plat, dir);
  // The last page holds lines of the register above its summary and signature.
  ASSERT_GT(pages.size(), 1u);
  bool line_on_last = false;
  for (const auto& w : pages.back().words) line_on_last = line_on_last || w.text == "05.03.2025";
  EXPECT_TRUE(line_on_last);
}

int RegisterLines(const tv::test::PdfLayoutPage& page) {
  return static_cast<int>(std::count_if(page.words.begin(), page.words.end(),
                                         [](const tv::test::PdfWord& w) { return w.text == "05.03.2025"; }));
}

// A register whose lines just fill its first page: its summary and signature would stand alone on the
// next page under the repeated heading, or the signature alone. The last lines go over with them instead.
TEST(RegisterPages, TheSummaryAndTheSignatureNeverStandAloneOnAPage) {
  tv::test::TempDir dir;
  const int first_page = RegisterLines(PrintedKindRegister(80, dir).at(0));
  ASSERT_GT(first_page, 10);
  for (int count : {first_page - 2, first_page - 1, first_page, first_page + 1}) {
    SCOPED_TRACE(count);
    const auto pages = PrintedKindRegister(count, dir);
    int printed = 0;
    for (const auto& page : pages) {
      EXPECT_GT(RegisterLines(page), 0) << "a page without a line of the register";
      printed += RegisterLines(page);
    }
    EXPECT_EQ(printed, count);
    bool signed_last = false;
    for (const auto& w : pages.back().words) signed_last = signed_last || w.text == "Иванова";
    EXPECT_TRUE(signed_last);
  }
}

TEST(RegisterPages, ThePaymentRegistersHeadingsBreakBetweenWords) {
  MemTable accounts("accounts"), payments("payments"), kinds("kinds");
  tv::testing::Load(accounts, {{"ID", kText}, {"KOD", kText}, {"NAME", kText}, {"ADR", kText}}, {{"1", "101", "Иванов", "Лесная 1"}});
  const std::vector<std::vector<Value>> kind_rows = {
      {"о", "Касса фискальный чек"}, {"б", "Безналичный расчёт через банк"}, {"к", "Корректировка"},
      {"с", "Сбербанк онлайн перевод по QR-коду"}, {"в", "Взаимозачёт"}};
  std::vector<std::vector<Value>> plat;
  for (const auto& k : kind_rows) plat.push_back({"1", "05.03.2025", 150.25, k[0], "Иванова"});
  tv::testing::Load(payments, {{"ID", kText}, {"DAT", kText}, {"SUMMA", kFloat}, {"PR_SUB", kText}, {"RAB_M", kText}}, plat);
  tv::testing::Load(kinds, {{"KOD", kText}, {"NAME", kText}}, kind_rows);
  const PaymentRegisterSetup setup{data::PeriodCode::Require("k0325"), "все", "Кассир", "Иванова И.И.",
                                   std::chrono::year{2025} / 3 / 31};
  auto book = office::Workbook::Open(fs::path(TARVELON_PROGRAM_DIR) / kPaymentRegisterTemplate);
  office::Worksheet& sheet = book->ActiveSheet();
  EXPECT_TRUE(FillPaymentRegister(sheet, accounts, payments, kinds, setup).empty());
  tv::test::TempDir dir;
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(Printed(*book, dir), tv::test::SheetTexts(sheet)));
}

}  // namespace
}  // namespace tv::worker
