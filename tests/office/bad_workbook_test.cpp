#include <gtest/gtest.h>

#include <fstream>

#include "office_fixtures.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook.h"
#include "platform/office/zip_package.h"
#include "support/temp_dir.h"

namespace tv::office {
namespace {

// A sample workbook with one part changed (empty text removes it).
std::filesystem::path Damaged(const test::TempDir& dir, const std::string& part, const std::string& text) {
  auto good = dir.Path() / "good.xlsx";
  test::WriteSampleWorkbook(good);
  ZipPackage package = ZipPackage::Read(good);
  if (text.empty())
    package.Remove(part);
  else
    package.Set(part, text);
  auto bad = dir.Path() / ("bad-" + std::to_string(std::hash<std::string>{}(part + text)) + ".xlsx");
  package.Write(bad);
  return bad;
}

std::string OpenError(const std::filesystem::path& file) {
  try {
    auto book = Workbook::Open(file);
    book->Worksheets(1).Cells(1, 1).Text();
  } catch (const OfficeError& e) {
    return e.what();
  }
  return "opened";
}

TEST(BadWorkbook, IsRefusedWithAClearMessage) {
  test::TempDir dir;
  std::ofstream(dir.Path() / "text.xlsx") << "это не книга";
  std::ofstream(dir.Path() / "empty.xlsx");
  struct Case {
    std::filesystem::path file;
    std::string message;
  };
  const Case cases[] = {
      {dir.Path() / "missing.xlsx", "Файл книги не найден"},
      {dir.Path() / "text.xlsx", "не является книгой Excel"},
      {dir.Path() / "empty.xlsx", "не является книгой Excel"},
      {Damaged(dir, "xl/workbook.xml", ""), "нет части xl/workbook.xml"},
      {Damaged(dir, "xl/worksheets/sheet1.xml", ""), "нет части xl/worksheets/sheet1.xml"},
      {Damaged(dir, "[Content_Types].xml", ""), "не является книгой Excel"},
      {Damaged(dir, "xl/workbook.xml", "<workbook><sheets>"), "xl/workbook.xml повреждена"},
      {Damaged(dir, "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"0\"/></sheetData></worksheet>"),
       "неверный номер строки"},
      {Damaged(dir, "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"ZZZZ1\"/></row></sheetData></worksheet>"),
       "неверный адрес ячейки"},
      {Damaged(dir, "xl/styles.xml", "<styleSheet"), "xl/styles.xml повреждена"},
  };
  for (const Case& c : cases) EXPECT_NE(OpenError(c.file).find(c.message), std::string::npos) << c.file << ": " << OpenError(c.file);
}

TEST(BadWorkbook, SheetNumbersOutsideTheWorkbookAreRefused) {
  test::TempDir dir;
  auto file = dir.Path() / "sample.xlsx";
  test::WriteSampleWorkbook(file);
  auto book = Workbook::Open(file);
  EXPECT_THROW(book->Worksheets(0), OfficeError);
  try {
    book->Worksheets(3);
    FAIL() << "sheet 3 opened";
  } catch (const OfficeError& e) {
    EXPECT_STREQ(e.what(), "В книге sample.xlsx нет листа номер 3 (листов: 2)");
  }
  Worksheet& sheet = book->Worksheets(1);
  EXPECT_THROW(sheet.Cells(0, 1), OfficeError);
  EXPECT_THROW(sheet.Cells(1, 16385), OfficeError);
  EXPECT_THROW(sheet.Range("A1:"), OfficeError);
  EXPECT_THROW(sheet.Cells(1, 1).HorizontalAlignment(7), OfficeError);
  EXPECT_THROW(sheet.Cells(1, 1).Borders(9).LineStyle(1), OfficeError);
  EXPECT_THROW(sheet.PrintTitleRows("строки"), OfficeError);
  EXPECT_THROW(sheet.Cells(1, 1) = std::numeric_limits<double>::infinity(), OfficeError);
}

TEST(BadWorkbook, AFailedSaveLeavesTheOldFile) {
  test::TempDir dir;
  auto file = dir.Path() / "sample.xlsx";
  test::WriteSampleWorkbook(file);
  auto book = Workbook::Open(file);
  EXPECT_THROW(book->Save(dir.Path() / "no-such-folder" / "out.xlsx"), OfficeError);
  EXPECT_EQ(Workbook::Open(file)->Worksheets(1).Cells(1, 1).Text(), "Лицевой счет");
}

}  // namespace
}  // namespace tv::office
