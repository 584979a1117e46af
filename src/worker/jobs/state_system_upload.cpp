// Upload templates of the state housing information system: the operator picks the empty template the
// system issued, its file name says which kind it is, and the template is filled from the open month and
// saved over itself once whole.

#include <filesystem>
#include <optional>
#include <string>

#include "program/file_choice.h"
#include "worker/jobs/job_list.h"
#include "worker/jobs/job_status.h"
#include "worker/month/month_data.h"
#include "worker/state/state_upload.h"

namespace tv::jobs {
namespace {

constexpr const char* kUploadingStateData = "Выгрузка данных..";
constexpr const char* kNoUploadTemplate = "Укажите шаблон для выгрузки данных!";

}  // namespace

void StateSystemUpload(program::Program& p) {
  worker::ShowStatus(p, kUploadingStateData);
  const std::optional<std::filesystem::path> file =
      program::ChooseFile(p, {false, "Шаблон импорта ГИС ЖКХ", "xlsx", {}});
  if (!file) return;
  const std::optional<worker::UploadKind> kind = worker::UploadKindOfName(*file);
  if (!kind) {
    worker::Tell(p, kNoUploadTemplate);
    return;
  }

  sql::Query& q = p.db.PassTable;
  data::Tables month;
  const data::PeriodCode open = worker::LoadPeriods(q, month);
  worker::LoadMonthColumns(q, open, month, worker::kStateUploadMonth);
  {
    auto cursor = q.Open({"SELECT * FROM fias", {}});
    month.FiasMemTable.LoadFrom(*cursor);
  }
  const worker::UploadReferences refs = worker::ReadUploadReferences(q);

  // The chosen file itself is read; the workbook is written beside it and put in its place only whole.
  const auto book = office::Workbook::Open(*file);
  const worker::UploadResult table = worker::FillUpload(*book, *kind, month, open, month.FiasMemTable, refs);
  book->Save(*file);

  std::string figures = "Добавлено записей  " + std::to_string(table.written);
  if (!table.failed.empty()) {
    figures += "\nНе выгружено записей  " + std::to_string(table.failed.size());
    p.loop.Post([&f = p.form, failed = table.failed] {
      for (const std::string& line : failed) f.Memo1.AddLine(line);
    });
  }
  worker::Tell(p, std::string(worker::UploadPhrase(*kind)) + " выгружен!", figures);
}

}  // namespace tv::jobs
