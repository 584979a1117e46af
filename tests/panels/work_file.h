#pragma once
// The documents' work file buf.xls read back through the workbook engine, once LibreOffice has turned it
// into .xlsx again: what the operator's preview or printout shows, cell by cell. Its print is checked on
// the way: every row tall enough for its text, no text over another or off the page, every cell's text on
// the paper.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "program/document_output.h"
#include "support/pdf_layout.h"
#include "support/temp_dir.h"

namespace tv::panels::test {

class WorkFileReader {
 public:
  // The first sheet of buf.xls in the program folder; the sheet lives until the next read.
  office::Worksheet& Read(const std::filesystem::path& program_folder) {
    const auto xls = program_folder / program::kBufXls;
    EXPECT_TRUE(std::filesystem::exists(xls));
    const auto xlsx = back_.Path() / "buf.xlsx";
    office::LibreOffice::Shared().Convert(xls, xlsx, office::FileFormat::Xlsx);
    book_ = office::Workbook::Open(xlsx);
    const auto pdf = back_.Path() / "buf.pdf";
    office::LibreOffice::Shared().Convert(xls, pdf, office::FileFormat::Pdf);
    EXPECT_TRUE(tv::test::PdfLayoutIsClean(pdf, tv::test::SheetTexts(book_->ActiveSheet())));
    return book_->ActiveSheet();
  }

  // The .xlsx LibreOffice made of the last work file read, for an independent reader.
  std::filesystem::path Xlsx() const { return back_.Path() / "buf.xlsx"; }

 private:
  tv::test::TempDir back_;
  std::unique_ptr<office::Workbook> book_;
};

}  // namespace tv::panels::test
