// Export files of the state housing information system read back: the meters' numbers in the system and
// the accounts' house codes, unified account numbers and premises ids.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cards/payment_posting.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook.h"
#include "program/file_choice.h"
#include "worker/jobs/file_load.h"
#include "worker/jobs/job_list.h"
#include "worker/jobs/job_status.h"
#include "worker/month/import_values.h"
#include "worker/state/state_export_load.h"

namespace tv::jobs {
namespace {

constexpr const char* kLoading = "Загрузка данных..";
constexpr const char* kNoKind = "Укажите шаблон для загрузки данных!";

// The word each kind ends with, spoken and shown.
const char* DoneText(worker::StateExportKind kind) {
  switch (kind) {
    case worker::StateExportKind::MeterInfo: return "Экспорт сведений о приборах учета!";
    case worker::StateExportKind::HousingObjects: return "Шаблон объекты жилищного фонда загружен!";
    case worker::StateExportKind::Accounts: return "Шаблон экспорт лицевых счетов, оснований и помещений загружен!";
    case worker::StateExportKind::UnifiedNumbers: return "Шаблон экспорт ЕЛС загружен!";
  }
  return "";
}

std::string Figures(worker::StateExportKind kind, const worker::StateExportResult& r) {
  std::string figures = kind == worker::StateExportKind::MeterInfo
                            ? std::string()
                            : "Добавлено записей  " + std::to_string(r.added) + "\n";
  figures += "Обновлено " + std::to_string(r.updated);
  return figures + "\nПрочитано строк " + std::to_string(r.rows) + ", пропущено " + std::to_string(r.skipped.size());
}

}  // namespace

void StateSystemLoad(program::Program& p) {
  worker::ShowStatus(p, kLoading);
  const std::optional<std::filesystem::path> file =
      program::ChooseFile(p, {false, "Выгрузка ГИС ЖКХ", "xlsx", {}});
  if (!file) return;
  const std::optional<worker::StateExportKind> kind = worker::StateExportKindOf(*file);
  if (!kind) {
    worker::Tell(p, kNoKind);
    return;
  }

  worker::StateExportResult result;
  std::string unread;  // the rows below the one the walk ended at that hold anything, named
  try {
    const std::unique_ptr<office::Workbook> book = office::Workbook::Open(*file);
    const std::vector<worker::StateExportRow> rows = worker::ReadStateExportRows(*book, *kind);
    const int end_row = rows.back().row + 1;
    const worker::StateExportEnd end = worker::StateExportEndOf(*book, *kind, end_row);
    unread = worker::UnreadRowsText(end_row, end.unread, end.why);
    result = worker::StoreStateExport(p.db, *kind, rows);
  } catch (const cards::MonthNotOpen& e) {
    worker::Tell(p, e.what());
    return;
  } catch (const office::OfficeError& e) {
    RefuseFile(p, *file, {e.what()}, "данные");
    return;
  } catch (const std::exception& e) {
    // The database refusing (a full disk named with its folder), or any failure not of the program's own
    // words: its kind in Russian, its text to standard error.
    RefuseFile(p, *file, {worker::ImportFailureText(e, p.db)}, "данные");
    return;
  }
  if (!result.errors.empty()) {
    RefuseFile(p, *file, result.errors, "данные");
    return;
  }

  // The identity rows as the job leaves them, for the screens that read them.
  if (*kind != worker::StateExportKind::MeterInfo) {
    auto cursor = p.db.PassTable.Open({"SELECT * FROM fias", {}});
    auto hold = p.tables.FiasMemTable.Hold();
    p.tables.FiasMemTable.LoadFrom(*cursor);
  }
  std::string figures = Figures(*kind, result);
  if (!unread.empty()) figures += "\n" + unread;
  worker::Tell(p, DoneText(*kind), figures);
  std::vector<std::string> board{DoneText(*kind)};
  for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = figures.find('\n', start);
    board.push_back(figures.substr(start, end == std::string::npos ? end : end - start));
  }
  if (!result.skipped.empty()) board.push_back("Пропущены строки файла " + file->filename().string() + ":");
  board.insert(board.end(), result.skipped.begin(), result.skipped.end());
  AddToBoard(p, std::move(board));
}

}  // namespace tv::jobs
