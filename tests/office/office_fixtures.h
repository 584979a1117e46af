#pragma once
// Workbooks and helpers the spreadsheet tests share.

#include <xlsxwriter.h>

#include <filesystem>
#include <string>

#include "platform/office/office_services.h"
#include "support/pdf_text.h"

namespace tv::test {

// Two worksheets made by libxlsxwriter: "Данные" with texts, numbers in several formats, dates, a merged
// block and a list validation on A10:A20, and "Второй" with one text.
void WriteSampleWorkbook(const std::filesystem::path& file);

// A number format of a workbook being written by libxlsxwriter.
lxw_format* NumberFormat(lxw_workbook* book, const char* code);

std::string ReadFile(const std::filesystem::path& file);

// The folder where the build puts the program and the templates.
std::filesystem::path ProgramDir();

// Keeps each PDF it is given, instead of printing it.
class PdfCatcher : public office::Printer {
 public:
  explicit PdfCatcher(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void PrintPdf(const std::filesystem::path& pdf, const std::string& title) override;
  int Count() const { return count_; }
  std::filesystem::path Last() const { return folder_ / ("printed-" + std::to_string(count_) + ".pdf"); }
  const std::string& LastTitle() const { return title_; }

 private:
  std::filesystem::path folder_;
  int count_ = 0;
  std::string title_;
};

}  // namespace tv::test
