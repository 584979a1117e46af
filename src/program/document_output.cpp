#include "program/document_output.h"

#include "platform/os/detached_process.h"
#include "platform/office/office_error.h"
#include "platform/office/preview_size.h"
#include "platform/office/workbook_output.h"

namespace tv::program {

DocumentOutput::DocumentOutput(DocumentOutputSetup setup, office::OfficeServices office)
    : setup_(std::move(setup)), office_(office) {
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
  std::filesystem::path file = setup_.program_folder / name;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && !setup_.executable_folder.empty()) file = setup_.executable_folder / name;
  if (!std::filesystem::exists(file, ec)) throw office::OfficeError("Не найден шаблон " + name);
  ap_ = office::Workbook::Open(file);
  return *ap_;
}

office::Workbook* DocumentOutput::Ap() {
  std::lock_guard lock(mutex_);
  return ap_.get();
}

void DocumentOutput::FinishDocument() {
  std::lock_guard lock(mutex_);
  if (!ap_) throw office::OfficeError("Нет открытого документа");
  if (setup_.rejimprint() != 1) {
    office::SaveAsAndPrint(*ap_, WorkFile(kBufXls), office::FileFormat::Xls, office_);
    return;
  }
  office::SaveAs(*ap_, WorkFile(kBufXls), office::FileFormat::Xls, office_.converter);
  office::Worksheet& sheet = ap_->ActiveSheet();
  office::Range used = sheet.UsedRange();
  sheet.Range(1, 1, used.RowsCount() + kPreviewSpareRows, used.ColumnsCount()).Interior().ColorIndex(2);
  office::SaveAs(*ap_, WorkFile(kBufHtm), office::FileFormat::Html, office_.converter);
  office::Range shown = sheet.UsedRange();
  office::PreviewSize size{office::RoundPoints(shown.Width()), office::RoundPoints(shown.Height())};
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

void DocumentOutput::SaveAs(const std::filesystem::path& file, office::FileFormat format) {
  std::lock_guard lock(mutex_);
  if (!ap_) throw office::OfficeError("Нет открытого документа");
  std::filesystem::path partial = file;
  partial += ".part";
  try {
    office::SaveAs(*ap_, partial, format, office_.converter);
    std::filesystem::rename(partial, file);
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    throw;
  }
}

void DocumentOutput::CloseSpreadsheet() {
  std::lock_guard lock(mutex_);
  ap_.reset();
}

void DocumentOutput::Reprint() {
  std::filesystem::path file = WorkFile(kBufXls);
  if (!std::filesystem::is_regular_file(file)) throw office::OfficeError("Нет документа для повторной печати (" + file.string() + ")");
  office::PrintOut(file, office_);
  CloseSpreadsheet();
}

}  // namespace tv::program
