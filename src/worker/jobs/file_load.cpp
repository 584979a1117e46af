/*
 * Shared steps of the loads of outside files: reading a file whole, recognising a file or its rows
 * as loaded before, writing the file's record and one record per posted row, and telling the
 * operator. LoadedBefore, FindRowsBefore and AllRowsPostedBefore run before posting and set
 * p.g.mes when they refuse. RememberFile returns a closure that runs later inside the posting
 * transaction, looks again and writes loaded_files and the posted rows. The board lines reach
 * Memo1 through closures posted to p.loop.
 */
#include "worker/jobs/file_load.h"

#include <stdexcept>

#include "platform/os/whole_file.h"
#include "platform/os/workstation_format.h"

namespace tv::jobs {

// An empty list posts nothing; the lines are moved into the posted closure, so the caller's vector
// is used up.
void AddToBoard(program::Program& p, std::vector<std::string> lines) {
  if (lines.empty()) return;
  p.loop.Post([&f = p.form, lines = std::move(lines)] {
    for (const std::string& line : lines) f.Memo1.AddLine(line);
  });
}

std::optional<std::string> ReadFileBytes(program::Program& p, const std::filesystem::path& file) {
  // On failure the message names the file and the empty optional goes back to the caller.
  std::optional<std::string> bytes = os::ReadWholeFile(file);
  if (!bytes) p.g.mes = "1Не удалось прочитать файл " + file.string();
  return bytes;
}

data::LoadedFile LoadedFileRecord(program::Program& p, const std::string& digest, const std::string& bytes,
                                  const char* kind, const std::filesystem::path& file, int rows) {
  // The digest is the caller's, while bytes_digest is computed here from the raw bytes; the time
  // is now, to the second.
  return {digest, kind, file.filename().string(), os::FormatDateTime("dd.mm.yyyy hh:mm:ss", os::Now()),
          p.g.polzovatel, rows, data::FileDigest(bytes)};
}

namespace {

std::optional<data::LoadedFile> EarlierLoad(sql::Query& q, const data::LoadedFile& record) {
  // The records digest is tried first, then the bytes digest when it is not empty and differs, so
  // a record kept under the bytes digest alone is still found.
  if (auto earlier = data::FindLoadedFile(q, record.digest)) return earlier;
  if (!record.bytes_digest.empty() && record.bytes_digest != record.digest)
    return data::FindLoadedFile(q, record.bytes_digest);
  return std::nullopt;
}

}  // namespace

bool LoadedBefore(program::Program& p, const data::LoadedFile& record, const std::string& refused) {
  sql::Query& q = p.db.PassTable;
  data::EnsureLoadedFilesTable(q);
  data::EnsurePostedRowsTable(q);
  const auto earlier = EarlierLoad(q, record);
  // Refused only when the earlier load kept no posted rows; a file whose rows were kept one by one
  // returns false, and its rows are sorted out by FindRowsBefore.
  if (!earlier || data::FileHasPostedRows(q, earlier->digest)) return false;
  p.g.mes = "1" + data::AlreadyLoadedText(*earlier) + refused;
  return true;
}

RowsBefore FindRowsBefore(program::Program& p, std::string_view kind, const std::vector<std::string>& keys) {
  sql::Query& q = p.db.PassTable;
  data::EnsurePostedRowsTable(q);
  RowsBefore out;
  out.digests = data::RowDigests(kind, keys);
  const auto found = data::FindPostedRows(q, out.digests);
  // posted stays index-aligned with keys: three rows of which the second was posted give posted
  // {none, row, none} and fresh {d1, d3}.
  for (const std::string& d : out.digests) {
    const auto it = found.find(d);
    out.posted.push_back(it == found.end() ? std::nullopt : std::optional(it->second));
    if (it == found.end()) out.fresh.push_back(d);
  }
  return out;
}

std::string EarlierFileText(program::Program& p, const data::PostedRow& first, int rows) {
  // When the earlier file's record is gone, one is built from the posted row's name, date and
  // operator, with `rows` as its count.
  const data::LoadedFile earlier = data::FindLoadedFile(p.db.PassTable, first.file_digest)
                                       .value_or(data::LoadedFile{first.file_digest, {}, first.name, first.dat,
                                                                  first.oper, rows});
  return data::AlreadyLoadedText(earlier);
}

bool AllRowsPostedBefore(program::Program& p, const RowsBefore& rows, const std::string& refused) {
  // No rows means no refusal, and a single fresh row lets the load go on; otherwise every entry of
  // posted holds a row, so front() has one.
  if (rows.digests.empty() || !rows.fresh.empty()) return false;
  p.g.mes = "1" + EarlierFileText(p, *rows.posted.front(), static_cast<int>(rows.digests.size())) + refused;
  return true;
}

std::function<void()> RememberFile(program::Program& p, const data::LoadedFile& record,
                                   std::vector<std::string> rows, std::vector<std::string> marks) {
  // The query is captured by reference, so p.db.PassTable must outlive the closure; the record and
  // digests are captured by value.
  return [&q = p.db.PassTable, record, rows = std::move(rows), marks = std::move(marks)] {
    const auto earlier = EarlierLoad(q, record);
    // A file kept whole, before its rows were kept, is refused whole.
    if (earlier && (earlier->digest != record.digest || !data::FileHasPostedRows(q, earlier->digest)))
      throw std::runtime_error(data::AlreadyLoadedText(*earlier));
    const auto posted = data::FindPostedRows(q, rows);
    // A row posted meanwhile by another load throws, which ends the posting transaction.
    if (!posted.empty())
      throw std::runtime_error(data::PostedBeforeText(posted.begin()->second, "часть строк внесена"));
    if (earlier) {
      // The same file again, posting rows it skipped the first time.
      if (data::CountsPostedRows(record))
        q.Execute({"update loaded_files set rows_n = coalesce(rows_n, 0) + ? where digest = ?",
                   {static_cast<int>(rows.size()), record.digest}});
    } else {
      q.Execute(data::LoadedFileInsert(record));
    }
    for (const std::string& d : rows) q.Execute(data::PostedRowInsert(d, record));
    // A key a row of the month takes again (a meter's of the day, once its namesake was deleted) is marked once.
    const auto marked = data::FindPostedRows(q, marks);
    // A mark that is already stored is skipped, so each is written once.
    for (const std::string& m : marks)
      if (!marked.contains(m)) q.Execute(data::PostedRowInsert(m, record));
  };
}

void ReloadTwin(program::Program& p, MemTable& twin, const data::PeriodCode& month, const char* base) {
  auto cursor = p.db.PassTable.Open({"SELECT * FROM " + month.Table(base), {}});
  auto hold = twin.Hold();
  twin.LoadFrom(*cursor);
}

void RefuseFile(program::Program& p, const std::filesystem::path& file, const std::vector<std::string>& errors,
                const std::string& what) {
  // errors must hold at least one line, since the message quotes the first.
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
  // The heading is added only with skipped lines; the problems follow either way, and when both
  // lists are empty AddToBoard posts nothing.
  lines.insert(lines.end(), problems.begin(), problems.end());
  AddToBoard(p, std::move(lines));
}

std::string PostedBeforeCount(const std::vector<std::string>& left_out) {
  // Three rows left out give ", внесены раньше: 3".
  return left_out.empty() ? std::string() : ", внесены раньше: " + std::to_string(left_out.size());
}

void ReportPostedBefore(program::Program& p, const std::filesystem::path& file,
                        const std::vector<std::string>& left_out) {
  if (left_out.empty()) return;
  std::vector<std::string> lines{"Не внесены снова, внесены раньше (файл " + file.filename().string() + "):"};
  lines.insert(lines.end(), left_out.begin(), left_out.end());
  AddToBoard(p, std::move(lines));
}

}  // namespace tv::jobs
