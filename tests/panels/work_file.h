#pragma once
// The work file buf.xls of a program folder as the workbook engine reads it back, once LibreOffice has
// turned it into .xlsx again: what the documents' tests compare with the month's rows.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "program/document_output.h"
#include "support/temp_dir.h"

namespace tv::panels::test {

class WorkFileReader {
 public:
  // The first sheet; valid until the next Read.
  office::Worksheet& Read(const std::filesystem::path& program_folder) {
    const auto xls = program_folder / program::kBufXls;
    EXPECT_TRUE(std::filesystem::exists(xls));
    const auto xlsx = back_.Path() / "buf.xlsx";
    office::LibreOffice::Shared().Convert(xls, xlsx, office::FileFormat::Xlsx);
    book_ = office::Workbook::Open(xlsx);
    return book_->ActiveSheet();
  }

 private:
  tv::test::TempDir back_;
  std::unique_ptr<office::Workbook> book_;
};

}  // namespace tv::panels::test
