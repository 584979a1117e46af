/*
 * Fills templates and hands the result out in one of three ways: printed, previewed, or saved
 * where the operator chose. OpenTemplate loads a workbook into ap_, the caller fills its active
 * sheet, and FinishDocument writes the work files and then either prints or starts the preview
 * program. PrintCopies, SaveAs, Reprint and CloseSpreadsheet act on that same ap_ or on buf.xls.
 * Every member that touches ap_ or the preview program takes mutex_, so one document is handled at
 * a time.
 */
#include "program/document_output.h"

#include <algorithm>
#include <cctype>

#include "platform/os/detached_process.h"
#include "platform/office/office_error.h"
#include "platform/office/preview_size.h"
#include "platform/office/workbook_output.h"
#include "program/reserved_files.h"

namespace tv::program {
namespace {

// The known output extensions. WithFormatExtension replaces any of these, and also ".html",
// instead of appending to them.
constexpr std::pair<office::FileFormat, const char*> kExtensions[] = {
    {office::FileFormat::Xls, ".xls"}, {office::FileFormat::Xlsx, ".xlsx"}, {office::FileFormat::Ods, ".ods"},
    {office::FileFormat::Html, ".htm"}, {office::FileFormat::Pdf, ".pdf"}};

std::string Lower(std::string text) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Rethrows only to read what(). Anything that is not a std::exception gets a fixed phrase.
std::string Reason(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "неизвестная ошибка";
  }
}

}  // namespace

// "zp.xlsx" as Xls: wanted is ".xls" and known is true, so the result is "zp.xls". "report.html"
// as Html becomes "report.htm". "report.v2" as Pdf is not known, so the result is "report.v2.pdf".
std::filesystem::path WithFormatExtension(std::filesystem::path file, office::FileFormat format) {
  const char* wanted = "";
  bool known = Lower(file.extension().string()) == ".html";
  for (const auto& [f, extension] : kExtensions) {
    if (f == format) wanted = extension;
    known = known || Lower(file.extension().string()) == extension;
  }
  if (Lower(file.extension().string()) == wanted) return file;
  if (known) return file.replace_extension(wanted);
  file += wanted;
  return file;
}

DocumentOutput::DocumentOutput(DocumentOutputSetup setup, office::OfficeServices office)
    : setup_(std::move(setup)), office_(office) {
  // Without a switch every document is printed, since 0 is not 1.
  if (!setup_.rejimprint) setup_.rejimprint = [] { return 0; };
  if (!setup_.start_program) setup_.start_program = os::StartDetachedFailure;
  if (setup_.preview_program.empty()) setup_.preview_program = setup_.executable_folder / kPreviewProgram;
}

void DocumentOutput::SetPreviewProgram(std::filesystem::path program) {
  std::lock_guard lock(mutex_);
  setup_.preview_program = std::move(program);
}

office::Workbook& DocumentOutput::OpenTemplate(const std::string& name) {
  std::lock_guard lock(mutex_);
  // The program folder is tried first. The executable folder's copy is added only when it is a
  // different folder, so the same file is never tried twice.
  std::vector<std::filesystem::path> copies{setup_.program_folder / name};
  if (!setup_.executable_folder.empty() && !SameFolder(setup_.program_folder, setup_.executable_folder))
    copies.push_back(setup_.executable_folder / name);
  std::string unreadable;  // the copies tried and why they failed, in the operator's words
  for (const std::filesystem::path& file : copies) {
    std::error_code ec;
    // A missing copy is skipped silently; only copies that exist but fail to open are reported.
    if (!std::filesystem::exists(file, ec)) continue;
    try {
      ap_ = office::Workbook::Open(file);
    } catch (...) {
      unreadable += (unreadable.empty() ? "" : "; ") + file.string() + " не читается: " + Reason(std::current_exception());
      continue;
    }
    // The notice goes out only when an earlier copy failed and a later one opened.
    if (!unreadable.empty() && setup_.notice)
      setup_.notice("Шаблон " + name + " в папке программы испорчен (" + unreadable + "), взят шаблон программы " +
                    file.string() + ". Уберите испорченный файл из папки программы.");
    return *ap_;
  }
  // Failed reads are reported ahead of plain absence, so the operator learns why the template
  // could not be opened.
  if (!unreadable.empty()) throw office::OfficeError("Шаблон " + name + " не открыт: " + unreadable);
  throw office::OfficeError("Не найден шаблон " + name);
}

office::Workbook* DocumentOutput::Ap() {
  std::lock_guard lock(mutex_);
  return ap_.get();
}

void DocumentOutput::FinishDocument() {
  std::lock_guard lock(mutex_);
  if (!ap_) throw office::OfficeError("Нет открытого документа");
  // Any value other than 1 saves buf.xls and prints it in one step.
  if (setup_.rejimprint() != 1) {
    office::SaveAsAndPrint(*ap_, WorkFile(kBufXls), office::FileFormat::Xls, office_);
    return;
  }
  // buf.xls is written before the fill below, so the fill reaches only buf.htm.
  office::SaveAs(*ap_, WorkFile(kBufXls), office::FileFormat::Xls, office_.converter);
  office::Worksheet& sheet = ap_->ActiveSheet();
  office::Range used = sheet.UsedRange();
  // With 40 used rows the fill covers rows 1 to 55, giving the preview a margin below the data.
  sheet.Range(1, 1, used.RowsCount() + kPreviewSpareRows, used.ColumnsCount()).Interior().ColorIndex(2);
  office::SaveAs(*ap_, WorkFile(kBufHtm), office::FileFormat::Html, office_.converter);
  // The used range is read again after the fill, so the size covers the filled area too.
  office::Range shown = sheet.UsedRange();
  office::PreviewSize size{office::RoundPoints(shown.Width()), office::RoundPoints(shown.Height())};
  // The height is capped only when the form's height is supplied.
  if (setup_.form_height && size.height > setup_.form_height()) size.height = setup_.form_height();
  office::WritePreviewSize(WorkFile(kBufTxt), size);
  // The document is in the work files either way; the operator hears why it is not shown.
  const std::string failure = setup_.start_program(setup_.preview_program, {setup_.program_folder.string()});
  if (!failure.empty())
    throw office::OfficeError("Не удалось запустить программу просмотра " + setup_.preview_program.string() + ": " + failure);
}

void DocumentOutput::PrintCopies(int copies) {
  std::lock_guard lock(mutex_);
  if (!ap_) throw office::OfficeError("Нет открытого документа");
  office::PrintOut(*ap_, office_, copies);
}

std::string DocumentOutput::ReservedFileReason(const std::filesystem::path& file) const {
  return program::ReservedFileReason(file, setup_.program_folder, setup_.executable_folder);
}

std::filesystem::path DocumentOutput::SaveAs(const std::filesystem::path& chosen, office::FileFormat format) {
  std::lock_guard lock(mutex_);
  if (!ap_) throw office::OfficeError("Нет открытого документа");
  const std::filesystem::path file = WithFormatExtension(chosen, format);
  // ReservedFileReason takes no lock, so it can run here while mutex_ is held.
  if (const std::string reason = ReservedFileReason(file); !reason.empty())
    throw office::OfficeError(reason + ": документ не сохранён, выберите другое имя или папку");
  office::SaveAs(*ap_, file, format, office_.converter);
  return file;
}

void DocumentOutput::CloseSpreadsheet() {
  std::lock_guard lock(mutex_);
  ap_.reset();
}

void DocumentOutput::Reprint() {
  // Reads the file left by the last FinishDocument rather than ap_, so it works even after the
  // document was released.
  std::filesystem::path file = WorkFile(kBufXls);
  if (!std::filesystem::is_regular_file(file)) throw office::OfficeError("Нет документа для повторной печати (" + file.string() + ")");
  office::PrintOut(file, office_);
  CloseSpreadsheet();
}

}  // namespace tv::program
