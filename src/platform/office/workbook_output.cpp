#include "platform/office/workbook_output.h"

#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/office/cups_printer.h"
#include "platform/office/libreoffice.h"
#include "platform/office/office_error.h"
#include "platform/os/whole_file.h"

namespace tv::office {
namespace {

// A file in a folder of its own in the temporary folder, both removed when it goes out of scope. The folder
// is made afresh and open to its owner only, so nobody else can put a link where the converter writes.
class TempFile {
 public:
  explicit TempFile(const std::string& extension) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvelon-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw OfficeError("Не удалось создать временную папку в " + pattern);
    folder_ = pattern;
    path_ = folder_ / ("document" + extension);
  }
  ~TempFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path folder_, path_;
};

// A document the converter wrote is personal data like the workbook it came from.
void Restrict(const std::filesystem::path& file) { os::RestrictTo(file, os::kPersonalFile); }

// The converter writes into a private folder; its result is put in place by the writer of every output
// file. A page (html) keeps its pictures beside it, so it is written in place and restricted afterwards.
bool ConvertedPrivately(FileFormat format) { return format != FileFormat::Html; }

void PutInPlace(const std::filesystem::path& converted, const std::filesystem::path& file) {
  const std::optional<std::string> bytes = os::ReadWholeFile(converted);
  if (!bytes) throw OfficeError("Не удалось записать " + file.string() + ": преобразованный файл не читается");
  try {
    os::WriteWholeFile(file, *bytes);
  } catch (const os::WholeFileError& e) {
    throw OfficeError(e.what());
  }
}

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
  if (!ConvertedPrivately(format)) {
    converter.Convert(xlsx.Path(), file, format);
    Restrict(file);
    return;
  }
  TempFile converted(file.extension().string());
  converter.Convert(xlsx.Path(), converted.Path(), format);
  PutInPlace(converted.Path(), file);
}

namespace {

void PrintCopies(const std::filesystem::path& file, const std::string& title, const OfficeServices& office,
                 int copies) {
  if (!std::filesystem::is_regular_file(file)) throw OfficeError("Файл для печати не найден: " + file.string());
  TempFile pdf(".pdf");
  office.converter.Convert(file, pdf.Path(), FileFormat::Pdf);
  for (int i = 0; i < copies; ++i) office.printer.PrintPdf(pdf.Path(), title);
}

}  // namespace

void PrintOut(Workbook& book, const OfficeServices& office, int copies) {
  TempFile xlsx(".xlsx");
  book.Save(xlsx.Path());
  PrintCopies(xlsx.Path(), book.Path().filename().string(), office, copies);
}

void PrintOut(const std::filesystem::path& file, const OfficeServices& office) {
  PrintCopies(file, file.filename().string(), office, 1);
}

void SaveAsAndPrint(Workbook& book, const std::filesystem::path& file, FileFormat format, const OfficeServices& office) {
  TempFile xlsx(".xlsx");
  book.Save(xlsx.Path());
  TempFile pdf(".pdf");
  TempFile converted(file.extension().string());
  const bool privately = ConvertedPrivately(format);
  const Conversion both[] = {{privately ? converted.Path() : file, format}, {pdf.Path(), FileFormat::Pdf}};
  office.converter.ConvertAll(xlsx.Path(), both);
  if (privately)
    PutInPlace(converted.Path(), file);
  else
    Restrict(file);
  office.printer.PrintPdf(pdf.Path(), book.Path().filename().string());
}

}  // namespace tv::office
