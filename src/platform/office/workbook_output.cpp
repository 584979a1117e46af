#include "platform/office/workbook_output.h"

#include <unistd.h>

#include <atomic>

#include "platform/office/cups_printer.h"
#include "platform/office/libreoffice.h"
#include "platform/office/office_error.h"

namespace tv::office {
namespace {

// A file in the temporary folder, removed when it goes out of scope.
class TempFile {
 public:
  explicit TempFile(const std::string& extension) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tarvelon-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + extension);
  }
  ~TempFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

OfficeServices DefaultOfficeServices() {
  static CupsPrinter printer;
  return {LibreOffice::Shared(), printer};
}

void SaveAs(Workbook& book, const std::filesystem::path& file, FileFormat format, Converter& converter) {
  if (format == FileFormat::Xlsx) {
    book.Save(file);
    return;
  }
  TempFile xlsx(".xlsx");
  book.Save(xlsx.Path());
  converter.Convert(xlsx.Path(), file, format);
}

void PrintOut(Workbook& book, const OfficeServices& office) {
  TempFile xlsx(".xlsx");
  book.Save(xlsx.Path());
  PrintOut(xlsx.Path(), office);
}

void PrintOut(const std::filesystem::path& file, const OfficeServices& office) {
  if (!std::filesystem::is_regular_file(file)) throw OfficeError("Файл для печати не найден: " + file.string());
  TempFile pdf(".pdf");
  office.converter.Convert(file, pdf.Path(), FileFormat::Pdf);
  office.printer.PrintPdf(pdf.Path(), file.filename().string());
}

}  // namespace tv::office
