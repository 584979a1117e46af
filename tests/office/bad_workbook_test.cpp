/*
 * Checks that damaged, oversized or malformed workbooks are refused with an OfficeError whose text
 * names the file in the operator's words, and that saving neither follows planted links nor spoils
 * the old file. Damaged and WithZeroParts build bad copies of the sample workbook in a temporary
 * folder, either through ZipPackage or straight through libzip. OpenError runs the usual
 * open-and-read path and turns any OfficeError into the text the cases search.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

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
  // The name comes from a hash of the part and the text, so that several damaged copies in one
  // folder get separate files; the "bad-" prefix is what the missing content-types case looks for
  // in its message.
  auto bad = dir.Path() / ("bad-" + std::to_string(std::hash<std::string>{}(part + text)) + ".xlsx");
  package.Write(bad);
  return bad;
}

std::string OpenError(const std::filesystem::path& file) {
  try {
    auto book = Workbook::Open(file);
    // Reading A1 makes the first sheet and its strings get parsed, so faults that only show on
    // reading a sheet are caught too, not just faults in the archive.
    book->Worksheets(1).Cells(1, 1).Text();
  } catch (const OfficeError& e) {
    return e.what();
  }
  // None of the expected messages contains "opened", so a workbook that opens without error fails
  // every find in the cases.
  return "opened";
}

// A part of `size` zero bytes, served in pieces, so that the test never holds it whole.
zip_int64_t Zeros(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  // The state is the part's total size and the bytes served so far; OPEN sets served back to zero,
  // so a source that is opened again serves from the start.
  auto& [size, served] = *static_cast<std::pair<zip_uint64_t, zip_uint64_t>*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      served = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // Each read serves at most what is left: with 1 MiB and a len of 64 KiB it takes sixteen
      // reads, then n is 0, which tells libzip the data has ended.
      const zip_uint64_t n = std::min(len, size - served);
      std::memset(data, 0, n);
      served += n;
      return static_cast<zip_int64_t>(n);
    }
    // STAT gives libzip the uncompressed size before it reads, which is what lets the total
    // unpacked size be written into the archive.
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = size;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    // The bitmap lists the commands this source handles; -1 ends the list.
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    // CLOSE, FREE and ERROR have nothing to do, because the state belongs to the caller's vector
    // and is not freed here.
    default:
      return 0;
  }
}

// The sample workbook with parts of zeros added, each `size` bytes unpacked: a small file on disk.
std::filesystem::path WithZeroParts(const test::TempDir& dir, int parts, zip_uint64_t size) {
  const auto file = dir.Path() / ("zeros" + std::to_string(parts) + ".xlsx");
  test::WriteSampleWorkbook(file);
  int code = 0;
  zip_t* zip = zip_open(file.c_str(), 0, &code);
  EXPECT_NE(zip, nullptr);
  // The states are all created before the loop so their addresses stay fixed, and they must
  // outlive zip_close, because libzip reads the sources while it closes.
  std::vector<std::pair<zip_uint64_t, zip_uint64_t>> states(static_cast<size_t>(parts), {size, 0});
  for (int i = 0; i < parts; ++i) {
    zip_source_t* source = zip_source_function(zip, Zeros, &states[static_cast<size_t>(i)]);
    const zip_int64_t index = zip_file_add(zip, ("xl/media/zeros" + std::to_string(i) + ".bin").c_str(), source, 0);
    // Deflate at level 1 still packs runs of zeros into very little, which keeps the bomb to a few
    // megabytes on disk.
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  }
  EXPECT_EQ(zip_close(zip), 0);
  return file;
}

TEST(BadWorkbook, PartsThatTogetherUnpackBeyondTheCapAreRefusedBeforeAnyIsUnpacked) {
  test::TempDir dir;
  // Three parts of 400 MB each: each under the cap of a part, together over the cap of the whole.
  const auto bomb = WithZeroParts(dir, 3, 400ull << 20);
  EXPECT_LT(std::filesystem::file_size(bomb), 8u << 20);  // a few megabytes on disk
  try {
    ZipPackage::Read(bomb);
    FAIL() << "read";
  } catch (const OfficeError& e) {
    EXPECT_EQ(std::string(e.what()), "Книга " + bomb.string() +
                                         " не загружена: распакованная она заняла бы больше 1024 МБ, это не "
                                         "книга Excel или она повреждена");
  }
  // Workbook::Open must refuse it with the same cap as a direct ZipPackage::Read.
  EXPECT_NE(OpenError(bomb).find("больше 1024 МБ"), std::string::npos);
  // One such part is a workbook like another.
  const auto one = WithZeroParts(dir, 1, 1ull << 20);
  // A single 1 MiB part is under both caps and reads back whole as zero bytes.
  EXPECT_EQ(ZipPackage::Read(one).Get("xl/media/zeros0.bin"), std::string(1u << 20, '\0'));
}

TEST(BadWorkbook, AWorkbookSavedOverALinkLeavesTheLinkedFileAlone) {
  test::TempDir dir;
  const auto victim = dir.Path() / "victim.txt";
  std::ofstream(victim) << "keep";
  const auto file = dir.Path() / "saved.xlsx";
  // Links at file.tmp and file.part point at the victim; after the save the victim must still say
  // "keep", and the saved file must be a readable workbook with mode 0640.
  for (const char* suffix : {".tmp", ".part"}) {
    auto planted = file;
    planted += suffix;
    std::filesystem::create_symlink(victim, planted);
  }
  test::WriteSampleWorkbook(dir.Path() / "sample.xlsx");
  ZipPackage::Read(dir.Path() / "sample.xlsx").Write(file);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::mask, std::filesystem::perms(0640));
  EXPECT_TRUE(ZipPackage::Read(file).Has("xl/workbook.xml"));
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
      {dir.Path() / "text.xlsx", "Файл повреждён или это не книга Excel: text.xlsx"},
      {dir.Path() / "empty.xlsx", "Файл повреждён или это не книга Excel: empty.xlsx"},
      {Damaged(dir, "xl/workbook.xml", ""), "нет части xl/workbook.xml"},
      {Damaged(dir, "xl/worksheets/sheet1.xml", ""), "нет части xl/worksheets/sheet1.xml"},
      {Damaged(dir, "[Content_Types].xml", ""), "Файл повреждён или это не книга Excel: bad-"},
      {Damaged(dir, "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"0\"/></sheetData></worksheet>"),
       "неверный номер строки"},
      {Damaged(dir, "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"ZZZZ1\"/></row></sheetData></worksheet>"),
       "неверный адрес ячейки"},
      // A string index is named as the sheet writes it, however far past the list or below zero.
      {Damaged(dir, "xl/worksheets/sheet1.xml",
               "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>99999999999999999999</v></c></row>"
               "</sheetData></worksheet>"),
       "ячейка ссылается на строку №99999999999999999999, а в книге их"},
      {Damaged(dir, "xl/worksheets/sheet1.xml",
               "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row></sheetData></worksheet>"),
       "ячейка ссылается на строку №-1, а в книге их"},
  };
  // OpenError runs a second time only to put the actual text into the failure message.
  for (const Case& c : cases) EXPECT_NE(OpenError(c.file).find(c.message), std::string::npos) << c.file << ": " << OpenError(c.file);
}

// A workbook the zip or XML library cannot read is named in the operator's words; the library's own text
// goes to the log alone.
TEST(BadWorkbook, ADamagedWorkbookIsNamedInWordsAndTheLibrarysTextIsLogged) {
  test::TempDir dir;
  test::WriteSampleWorkbook(dir.Path() / "good.xlsx");
  std::ifstream in(dir.Path() / "good.xlsx", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  // The archive cut before its central directory's end, and its last entry's bytes overwritten.
  std::ofstream(dir.Path() / "cut.xlsx", std::ios::binary) << bytes.substr(0, bytes.size() - 30);
  std::string crushed = bytes;
  const size_t directory = crushed.rfind("PK\x01\x02");
  ASSERT_NE(directory, std::string::npos);
  for (size_t i = directory - 40; i < directory; ++i) crushed[i] = '\x55';
  std::ofstream(dir.Path() / "crushed.xlsx", std::ios::binary) << crushed;
  struct Case {
    std::filesystem::path file;
    std::string logged;
  };
  const Case cases[] = {
      {dir.Path() / "cut.xlsx", "Not a zip archive"},
      {dir.Path() / "crushed.xlsx", ""},
      {Damaged(dir, "xl/workbook.xml", "<workbook><sheets>"), "xl/workbook.xml: "},
      {Damaged(dir, "xl/styles.xml", "<styleSheet"), "xl/styles.xml: "},
      {Damaged(dir, "xl/worksheets/sheet1.xml", "<worksheet><sheetData></row></worksheet>"), "Start-end tags mismatch"},
      {Damaged(dir, "xl/worksheets/sheet1.xml", " "), "No document element found"},
      {Damaged(dir, "xl/sharedStrings.xml", "<sst><si><t>"), "xl/sharedStrings.xml: "},
  };
  for (const Case& c : cases) {
    // The library's own text goes to stderr, so it is captured here, while the message in words is
    // what the OfficeError carries.
    testing::internal::CaptureStderr();
    const std::string said = OpenError(c.file);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Файл повреждён или это не книга Excel: " + c.file.filename().string()) << c.file;
    EXPECT_NE(log.find("workbook " + c.file.string() + " not read: "), std::string::npos) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  }
}

TEST(BadWorkbook, SheetNumbersOutsideTheWorkbookAreRefused) {
  test::TempDir dir;
  auto file = dir.Path() / "sample.xlsx";
  test::WriteSampleWorkbook(file);
  auto book = Workbook::Open(file);
  // Sheets are numbered from 1: for the two-sheet sample, 0 and 3 are refused, and the message
  // gives the count.
  EXPECT_THROW(book->Worksheets(0), OfficeError);
  try {
    book->Worksheets(3);
    FAIL() << "sheet 3 opened";
  } catch (const OfficeError& e) {
    EXPECT_STREQ(e.what(), "В книге sample.xlsx нет листа номер 3 (листов: 2)");
  }
  Worksheet& sheet = book->Worksheets(1);
  EXPECT_THROW(sheet.Cells(0, 1), OfficeError);
  // Column 16385 is one past the last xlsx column, and row 0 is below the first row.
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
  // A save into a missing folder throws, and reopening the original shows its A1 text unchanged.
  EXPECT_THROW(book->Save(dir.Path() / "no-such-folder" / "out.xlsx"), OfficeError);
  EXPECT_EQ(Workbook::Open(file)->Worksheets(1).Cells(1, 1).Text(), "Лицевой счет");
}

}  // namespace
}  // namespace tv::office
