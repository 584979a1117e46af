/*
 * Renders text jobs to PDF and checks the output with the PDF helpers and with pdftotext. The
 * cases check that receipt lines keep their columns, that each page is a sheet, and that any grid
 * fits inside the margins. They also check that a job without pages is refused and that jobs
 * rendered on several threads at once come out whole. WritePdf stores RenderPdf's bytes in a temp
 * file so the tools can read them, and WordBoxes parses pdftotext's bbox output into a page size
 * and word boxes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/print/print_error.h"
#include "platform/print/text_pdf.h"
#include "support/pdf_layout.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace tv::print {
namespace {

// 90 characters as the receipt's table head draws them.
const std::string kHeadRule = std::string(65, '-') + "  " + std::string(23, '-');
// The head row ends in blanks, and the first test expects the drawn line to drop them.
const std::string kHeadRow = "                    |     Долг    |       |           |              Оплачено за период   ";

std::filesystem::path WritePdf(const test::TempDir& dir, const TextJob& job) {
  auto file = dir.Path() / "job.pdf";
  std::ofstream(file, std::ios::binary) << RenderPdf(job, "Квитанция");
  return file;
}

// The words of a PDF with their boxes, as pdftotext -bbox gives them.
struct Box {
  double x_min, x_max, y_max;
};
std::vector<Box> WordBoxes(const std::filesystem::path& pdf, double* page_width, double* page_height) {
  // The path is put in single quotes for the shell, and the trailing '-' sends pdftotext's HTML to
  // standard output.
  std::string command = "/usr/bin/pdftotext -bbox '" + pdf.string() + "' -";
  // pclose as the deleter closes the pipe and waits for pdftotext when the pointer goes out of
  // scope.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string html;
  char buf[4096];
  // Reads in 4096-byte chunks until fread returns 0 at the end of output.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe.get())) > 0;) html.append(buf, n);
  std::smatch m;
  // Only the first page tag's size is taken; if there is none, the caller's values stay as they
  // were, which is 0 in the grid test, where the width check then fails.
  if (std::regex_search(html, m, std::regex(R"re(<page width="([\d.]+)" height="([\d.]+)")re"))) {
    *page_width = std::stod(m[1]);
    *page_height = std::stod(m[2]);
  }
  std::vector<Box> boxes;
  // yMin is matched but not captured; only the left and right edges and the bottom are kept.
  std::regex word(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)")re");
  for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
    boxes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
  return boxes;
}

TEST(TextPdf, ReceiptLinesComeOutColumnForColumn) {
  test::TempDir dir;
  std::vector<std::string> lines = {"Квитанция №00000042 от 01 марта 2024г.", kHeadRule, kHeadRow,
                                    "Переплата на конец периода: -12,50", std::string(90, '='),
                                    "Справки по адресу: ул. Мира, 1, тел.55-12-12 m³ & <Вода>"};
  TextJob job;
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  job.AddText(text);
  auto pages = test::PdfFixedWidthPages(WritePdf(dir, job));
  // The head row's trailing blanks are not drawn.
  lines[2].erase(lines[2].find_last_not_of(' ') + 1);
  EXPECT_EQ(pages, std::vector<std::vector<std::string>>{lines});
}

TEST(TextPdf, EachPageOfTheJobIsASheet) {
  test::TempDir dir;
  TextJob job({90, 3});
  // '1\n2\n3\n4' on 3-line pages takes two pages, and '5', as a document of its own, starts a
  // third.
  job.AddText("1\n2\n3\n4");
  job.AddText("5");
  auto pdf = WritePdf(dir, job);
  EXPECT_EQ(test::PdfPages(pdf), 3);
  EXPECT_TRUE(test::PdfLayoutIsClean(pdf));
  std::string text = test::PdfText(pdf);
  // pdftotext separates pages with a form feed, so '3' before the first \f and '4' after it put
  // the page break between them.
  EXPECT_LT(text.find('3'), text.find('\f')) << text;
  EXPECT_GT(text.find('4'), text.find('\f')) << text;
}

// Whatever the format, a full line and a full page stay inside the sheet's margins: the font is sized
// to the grid, not the grid to the font.
class TextPdfGrid : public testing::TestWithParam<TextPageFormat> {};

TEST_P(TextPdfGrid, FullLinesAndPagesFitTheSheet) {
  test::TempDir dir;
  TextPageFormat format = GetParam();
  TextJob job(format);
  std::string text;
  std::string line;
  // The line has no blanks, so pdftotext reads each one as a single word, and the box count equals
  // the line count.
  for (int i = 0; i < format.columns; ++i) line += "Ж";
  for (int i = 0; i < format.lines_per_page; ++i) text += line + "\n";
  job.AddText(text);
  double width = 0, height = 0;
  auto boxes = WordBoxes(WritePdf(dir, job), &width, &height);
  ASSERT_EQ(boxes.size(), static_cast<size_t>(format.lines_per_page));
  // A width over 500 points also rules out the case where no page tag was found and the width
  // stayed 0.
  ASSERT_GT(width, 500);
  for (const Box& b : boxes) {
    // Each box must keep 20 points from the left, right and bottom edges; pdftotext's y grows
    // downward, so y_max is the bottom.
    EXPECT_GE(b.x_min, 20);
    EXPECT_LE(b.x_max, width - 20);
    EXPECT_LE(b.y_max, height - 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, TextPdfGrid,
                         testing::Values(TextPageFormat{90, 100}, TextPageFormat{90, 40}, TextPageFormat{132, 60},
                                         TextPageFormat{30, 150}),
                         [](const auto& test) {
                           // Names each case as columns x lines, for example 90x100.
                           return std::to_string(test.param.columns) + "x" + std::to_string(test.param.lines_per_page);
                         });

// A default TextJob has no text added and so no pages, and RenderPdf throws rather than writing a
// document.
TEST(TextPdf, AJobWithoutPagesIsRefused) { EXPECT_THROW(RenderPdf(TextJob{}, "x"), PrintError); }

// Long runs draw several jobs at once: each comes out whole, column for column, as if drawn alone.
TEST(TextPdf, JobsDrawnAtOnceOnSeveralThreadsComeOutWhole) {
  test::TempDir dir;
  constexpr int kJobs = 4;
  std::vector<std::vector<std::string>> lines(kJobs);
  std::vector<TextJob> jobs(kJobs);
  for (int j = 0; j < kJobs; ++j) {
    std::string text;
    for (int i = 0; i < 60; ++i) {
      lines[j].push_back("Задание " + std::to_string(j) + " строка " + std::to_string(i) + "   |" +
                         std::string(static_cast<size_t>(j + i % 7), ' ') + "№ " + std::to_string(i * 1000 + j));
      text += lines[j].back() + "\n";
    }
    // Each of the twenty copies starts a page of its own, so every job has 20 pages, which the
    // check below relies on.
    for (int copy = 0; copy < 20; ++copy) jobs[j].AddText(text);
  }
  std::vector<std::string> pdfs(kJobs);
  {
    std::vector<std::thread> drawers;
    // Each thread writes only its own slot in pdfs, so the vector needs no lock, and j is captured
    // by value so each thread keeps its index.
    for (int j = 0; j < kJobs; ++j) drawers.emplace_back([&, j] { pdfs[j] = RenderPdf(jobs[j], "Квитанции"); });
    for (auto& d : drawers) d.join();
  }
  for (int j = 0; j < kJobs; ++j) {
    const auto file = dir.Path() / ("job" + std::to_string(j) + ".pdf");
    std::ofstream(file, std::ios::binary) << pdfs[j];
    const auto pages = test::PdfFixedWidthPages(file);
    ASSERT_EQ(pages.size(), 20u) << j;
    // The first and last pages are compared line for line with the job's text, so a page mixed
    // with another thread's output would show.
    EXPECT_EQ(pages.front(), lines[j]);
    EXPECT_EQ(pages.back(), lines[j]);
  }
}

}  // namespace
}  // namespace tv::print
