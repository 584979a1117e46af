#include "worker/jobs/file_load.h"

#include <stdexcept>

#include "platform/os/whole_file.h"
#include "platform/os/workstation_format.h"

namespace tv::jobs {

void AddToBoard(program::Program& p, std::vector<std::string> lines) {
  if (lines.empty()) return;
  p.loop.Post([&f = p.form, lines = std::move(lines)] {
    for (const std::string& line : lines) f.Memo1.AddLine(line);
  });
}

std::optional<std::string> ReadFileBytes(program::Program& p, const std::filesystem::path& file) {
  std::optional<std::string> bytes = os::ReadWholeFile(file);
  if (!bytes) p.g.mes = "1Не удалось прочитать файл " + file.string();
  return bytes;
}

data::LoadedFile LoadedFileRecord(program::Program& p, const std::string& digest, const std::string& bytes,
                                  const char* kind, const std::filesystem::path& file, int rows) {
  return {digest, kind, file.filename().string(), os::FormatDateTime("dd.mm.yyyy hh:mm:ss", os::Now()),
          p.g.polzovatel, rows, data::FileDigest(bytes)};
}

namespace {

std::optional<data::LoadedFile> EarlierLoad(sql::Query& q, const data::LoadedFile& record) {
  if (auto earlier = data::FindLoadedFile(q, record.digest)) return earlier;
  if (!record.bytes_digest.empty() && record.bytes_digest != record.digest)
    return data::FindLoadedFile(q, record.bytes_digest);
  return std::nullopt;
}

}  // namespace

bool LoadedBefore(program::Program& p, const data::LoadedFile& record, const std::string& refused) {
  sql::Query& q = p.db.PassTable;
  data::EnsureLoadedFilesTable(q);
  const auto earlier = EarlierLoad(q, record);
  if (earlier) p.g.mes = "1" + data::AlreadyLoadedText(*earlier) + refused;
  return earlier.has_value();
}

std::function<void()> RememberFile(program::Program& p, const data::LoadedFile& record) {
  return [&q = p.db.PassTable, record] {
    if (const auto earlier = EarlierLoad(q, record)) throw std::runtime_error(data::AlreadyLoadedText(*earlier));
    q.Execute(data::LoadedFileInsert(record));
  };
}

void ReloadTwin(program::Program& p, MemTable& twin, const data::PeriodCode& month, const char* base) {
  auto cursor = p.db.PassTable.Open({"SELECT * FROM " + month.Table(base), {}});
  auto hold = twin.Hold();
  twin.LoadFrom(*cursor);
}

void RefuseFile(program::Program& p, const std::filesystem::path& file, const std::vector<std::string>& errors,
                const std::string& what) {
  p.g.mes = "1Файл не загружен, " + what + " не внесены: " + errors.front();
  std::vector<std::string> lines{"Файл " + file.string() + " не загружен:"};
  lines.insert(lines.end(), errors.begin(), errors.end());
  AddToBoard(p, std::move(lines));
}

void ReportSkipped(program::Program& p, const std::string& heading, const std::vector<std::string>& skipped,
                   const std::vector<std::string>& problems) {
  std::vector<std::string> lines;
  if (!skipped.empty()) {
    lines.push_back(heading);
    lines.insert(lines.end(), skipped.begin(), skipped.end());
  }
  lines.insert(lines.end(), problems.begin(), problems.end());
  AddToBoard(p, std::move(lines));
}

}  // namespace tv::jobs
