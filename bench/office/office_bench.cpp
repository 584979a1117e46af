// A large document: 100 000 cells of text filled and saved by the in-process engine, next to the same
// file converted to .xls by the warm LibreOffice (what every document's buf.xls costs).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_output.h"
#include "platform/office/zip_package.h"

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;

// The benchmark's files, removed when the program ends.
struct BenchFolder {
  BenchFolder() : path(std::filesystem::temp_directory_path() / ("tarvelon-bench-office-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

std::filesystem::path Folder() {
  static BenchFolder folder;
  return folder.path;
}

// The smallest workbook, one empty sheet, as the starting point of each document.
std::filesystem::path Blank() {
  static std::filesystem::path file = [] {
    auto f = Folder() / "blank.xlsx";
    tv::office::ZipPackage package;
    package.Set("[Content_Types].xml",
                R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                R"(<Default Extension="xml" ContentType="application/xml"/>)"
                R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
                R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)");
    package.Set("_rels/.rels",
                R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    package.Set("xl/workbook.xml",
                R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Лист1" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    package.Set("xl/_rels/workbook.xml.rels",
                R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)");
    package.Set("xl/worksheets/sheet1.xml",
                R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)");
    package.Write(f);
    return f;
  }();
  return file;
}

std::filesystem::path Filled() { return Folder() / "filled.xlsx"; }

// The document: rows of account texts, one cell at a time as the documents write them.
void FillSheet(tv::office::Worksheet& sheet, int rows, int columns) {
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) sheet.Cells(r, c) = "Счет " + std::to_string(r * 10 + c);
}

void FillAndSave(benchmark::State& state) {
  for (auto _ : state) {
    auto book = tv::office::Workbook::Open(Blank());
    FillSheet(book->ActiveSheet(), kRows, kColumns);
    book->Save(Filled());
  }
  state.counters["cells"] = kRows * kColumns;
}
BENCHMARK(FillAndSave)->Unit(benchmark::kMillisecond);

void Fill(benchmark::State& state) {
  for (auto _ : state) {
    auto book = tv::office::Workbook::Open(Blank());
    FillSheet(book->ActiveSheet(), kRows, kColumns);
    benchmark::DoNotOptimize(book->ActiveSheet().UsedRange().RowsCount());
  }
}
BENCHMARK(Fill)->Unit(benchmark::kMillisecond);

// The same sheet of amounts written as the documents write them, "2840,40": each read as a number and
// stored with its format.
void FillAmounts(benchmark::State& state) {
  for (auto _ : state) {
    auto book = tv::office::Workbook::Open(Blank());
    tv::office::Worksheet& sheet = book->ActiveSheet();
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kColumns; ++c) sheet.Cells(r, c) = std::to_string(r * 10 + c) + ",40";
    benchmark::DoNotOptimize(sheet.UsedRange().RowsCount());
  }
  state.counters["cells"] = kRows * kColumns;
}
BENCHMARK(FillAmounts)->Unit(benchmark::kMillisecond);

void ConvertToXls(benchmark::State& state) {
  tv::office::LibreOffice& office = tv::office::LibreOffice::Shared();
  office.Start();
  if (!std::filesystem::exists(Filled())) {
    auto book = tv::office::Workbook::Open(Blank());
    FillSheet(book->ActiveSheet(), kRows, kColumns);
    book->Save(Filled());
  }
  for (auto _ : state) office.Convert(Filled(), Folder() / "filled.xls", tv::office::FileFormat::Xls);
}
BENCHMARK(ConvertToXls)->Unit(benchmark::kMillisecond)->Iterations(3);

// A document of card size (a few dozen cells) through the warm LibreOffice: the usual case.
void ConvertSmallToXls(benchmark::State& state) {
  tv::office::LibreOffice& office = tv::office::LibreOffice::Shared();
  office.Start();
  auto small = Folder() / "small.xlsx";
  auto book = tv::office::Workbook::Open(Blank());
  FillSheet(book->ActiveSheet(), 20, 5);
  book->Save(small);
  for (auto _ : state) office.Convert(small, Folder() / "small.xls", tv::office::FileFormat::Xls);
}
BENCHMARK(ConvertSmallToXls)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
