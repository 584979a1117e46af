#include "platform/office/libreoffice.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "office_fixtures.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_output.h"
#include "support/temp_dir.h"

namespace tv::office {
namespace {

// One LibreOffice for the whole test program, started by the first test that converts.
LibreOffice& Office() { return LibreOffice::Shared(); }

// LibreOffice as the author: dates and decimals in the formats an operator's workbook has, written
// first by libxlsxwriter, then saved by LibreOffice as .ods and back as .xlsx, so that every format
// code and cell comes in LibreOffice's own spelling.
TEST(LibreOffice, WorkbookMadeByLibreOfficeReadsAsTheUserSeesIt) {
  test::TempDir dir;
  auto first = dir.Path() / "first.xlsx";
  lxw_workbook* book = workbook_new(first.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Оплаты");
  auto format = [&](const char* code) { return test::NumberFormat(book, code); };
  worksheet_write_string(sheet, 0, 0, "Оплата", nullptr);
  worksheet_write_number(sheet, 1, 0, 45000, format("dd.mm.yyyy"));
  worksheet_write_number(sheet, 2, 0, 1234.5, format("0.00"));
  worksheet_write_number(sheet, 3, 0, 98765.432, format("#,##0.000"));
  worksheet_write_number(sheet, 4, 0, 0.0625, format("0.00%"));
  worksheet_write_number(sheet, 5, 0, 45000.5, format("dd.mm.yyyy hh:mm"));
  worksheet_write_number(sheet, 6, 0, 12.75, nullptr);
  worksheet_write_formula(sheet, 7, 0, "=A3*2", format("0.00"));
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  auto ods = dir.Path() / "middle.ods", back = dir.Path() / "back.xlsx";
  Office().Convert(first, ods, FileFormat::Ods);
  Office().Convert(ods, back, FileFormat::Xlsx);
  auto read = Workbook::Open(back);
  auto texts = read->Worksheets(1).Range(1, 1, 8, 1).Texts();
  std::vector<std::string> column;
  for (const auto& row : texts) column.push_back(row[0]);
  EXPECT_EQ(column, (std::vector<std::string>{"Оплата", "15.03.2023", "1234,50", "98\xC2\xA0" "765,432", "6,25%",
                                              "15.03.2023 12:00", "12,75", "2469,00"}));
}

// Merges, borders, wrapping and sizes written by the engine survive LibreOffice's reading and writing.
TEST(LibreOffice, WhatTheEngineWritesLibreOfficeKeeps) {
  test::TempDir dir;
  auto source = dir.Path() / "sample.xlsx";
  test::WriteSampleWorkbook(source);
  auto book = Workbook::Open(source);
  Worksheet& sheet = book->Worksheets(1);
  sheet.Cells(12, 2) = "Итого";
  sheet.Range(12, 2, 13, 3).MergeCells(true).HorizontalAlignment(3).VerticalAlignment(2);
  sheet.Range(12, 2, 13, 5).Borders().LineStyle(1);
  sheet.Cells(14, 2) = "две\nстроки";
  sheet.Cells(15, 1).RowHeight(39);
  sheet.Cells(1, 5).ColumnWidth(9);
  auto saved = dir.Path() / "saved.xlsx", ods = dir.Path() / "saved.ods", back = dir.Path() / "back.xlsx";
  book->Save(saved);
  Office().Convert(saved, ods, FileFormat::Ods);
  Office().Convert(ods, back, FileFormat::Xlsx);

  auto again = Workbook::Open(back);
  Worksheet& s = again->Worksheets(1);
  const Styles& styles = again->GetStyles();
  EXPECT_EQ(s.Cells(12, 2).Text(), "Итого");
  EXPECT_TRUE(s.Cells(13, 3).MergeCells());
  EXPECT_EQ(styles.HorizontalAlignment(s.StyleOf({12, 2})), 3);
  EXPECT_EQ(styles.VerticalAlignment(s.StyleOf({12, 2})), 2);
  EXPECT_TRUE(styles.HasEdge(s.StyleOf({13, 5}), Edge::Bottom));
  EXPECT_TRUE(styles.HasEdge(s.StyleOf({12, 4}), Edge::Left));
  EXPECT_EQ(s.Cells(14, 2).Text(), "две\nстроки");
  EXPECT_TRUE(styles.WrapText(s.StyleOf({14, 2})));
  EXPECT_NEAR(s.Cells(15, 1).RowHeight(), 39, 0.5);
  EXPECT_NEAR(s.Cells(1, 5).ColumnWidth(), 9, 0.2);
  EXPECT_EQ(again->Worksheets(2).Cells(1, 1).Text(), "Второй лист");
}

TEST(LibreOffice, ConversionFailuresAreReported) {
  test::TempDir dir;
  EXPECT_THROW(Office().Convert(dir.Path() / "missing.xlsx", dir.Path() / "out.xls", FileFormat::Xls), OfficeError);
  std::ofstream(dir.Path() / "tab\tname.xlsx") << "x";
  EXPECT_THROW(Office().Convert(dir.Path() / "tab\tname.xlsx", dir.Path() / "out.xls", FileFormat::Xls), OfficeError);
  auto source = dir.Path() / "sample.xlsx";
  test::WriteSampleWorkbook(source);
  try {
    std::filesystem::create_directory(dir.Path() / "folder.xls");
    Office().Convert(source, dir.Path() / "folder.xls", FileFormat::Xls);
    FAIL() << "converted over a folder";
  } catch (const OfficeError& e) {
    EXPECT_NE(std::string(e.what()).find("LibreOffice не преобразовал sample.xlsx в folder.xls"), std::string::npos) << e.what();
  }
  // LibreOffice stays usable after a refusal.
  Office().Convert(source, dir.Path() / "out.xls", FileFormat::Xls);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out.xls"));
}

// Several targets from one load of the workbook: each is written in its own format; a name the request
// cannot carry is refused before LibreOffice is asked, with none of the targets written.
TEST(LibreOffice, ConvertsOneWorkbookIntoSeveralTargetsAtOnce) {
  test::TempDir dir;
  auto source = dir.Path() / "sample.xlsx";
  test::WriteSampleWorkbook(source);
  const Conversion both[] = {{dir.Path() / "out.xls", FileFormat::Xls}, {dir.Path() / "out.pdf", FileFormat::Pdf}};
  Office().ConvertAll(source, both);
  EXPECT_EQ(test::ReadFile(dir.Path() / "out.xls").substr(0, 4), "\xD0\xCF\x11\xE0") << "a 97-2003 workbook";
  EXPECT_EQ(test::ReadFile(dir.Path() / "out.pdf").substr(0, 5), "%PDF-");

  const Conversion bad[] = {{dir.Path() / "first.xls", FileFormat::Xls}, {dir.Path() / "tab\tname.pdf", FileFormat::Pdf}};
  EXPECT_THROW(Office().ConvertAll(source, bad), OfficeError);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "first.xls"));
}

// The environment variable set for the test's duration and put back as it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Profile folders of LibreOffices started in this process (a LibreOffice attached to another has none).
int OwnProfiles(const std::filesystem::path& temp) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp))
    n += entry.path().filename().string().starts_with("tarvelon-office-") ? 1 : 0;
  return n;
}

// A LibreOffice listening on a known pipe serves another process's conversions, which attach to it through
// TARVELON_OFFICE_PIPE and leave it running when they end; with nothing on that pipe a LibreOffice of the
// process's own converts instead.
TEST(LibreOffice, AttachesToTheOneOnTheNamedPipeOrStartsItsOwn) {
  test::TempDir dir, temp;
  auto source = dir.Path() / "sample.xlsx";
  test::WriteSampleWorkbook(source);
  const std::string pipe = "tarvelon-test-host-" + std::to_string(getpid());
  LibreOffice host;
  host.ListenOn(pipe);
  host.Start();

  ScopedVariable tmpdir("TMPDIR", temp.Path().string());
  {
    ScopedVariable shared("TARVELON_OFFICE_PIPE", pipe);
    LibreOffice guest;
    guest.Convert(source, dir.Path() / "guest.xls", FileFormat::Xls);
    EXPECT_EQ(OwnProfiles(temp.Path()), 0);
    guest.Stop();
  }
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "guest.xls"));
  host.Convert(source, dir.Path() / "host.xls", FileFormat::Xls);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "host.xls"));

  ScopedVariable nobody("TARVELON_OFFICE_PIPE", pipe + "-nobody");
  LibreOffice own;
  own.Convert(source, dir.Path() / "own.xls", FileFormat::Xls);
  EXPECT_EQ(OwnProfiles(temp.Path()), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "own.xls"));
}

}  // namespace
}  // namespace tv::office
