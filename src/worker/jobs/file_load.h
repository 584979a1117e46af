#pragma once
// What the loads of outside files (the bank's, the cash centre's) share: a file read whole and refused
// when its records (or, for a row kept before records were, its bytes) were loaded before, the file's row
// of loaded_files written under the month's lock in the posting transaction when it wrote anything, and the
// operator told what was refused or skipped.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/loaded_files.h"
#include "data/posted_rows.h"
#include "data/period_code.h"
#include "program/program.h"

namespace tv::jobs {

// Lines for the message board (Memo1), after the job's word on the notice panel.
void AddToBoard(program::Program& p, std::vector<std::string> lines);

// The file's bytes, or nothing when it cannot be read (the word then says so).
std::optional<std::string> ReadFileBytes(program::Program& p, const std::filesystem::path& file);

// The row of the file to be written in the posting transaction. digest: of its records (RecordsDigest), or
// of its bytes for a file that is not a money file; bytes: the file's own, looked up as older rows keep them.
data::LoadedFile LoadedFileRecord(program::Program& p, const std::string& digest, const std::string& bytes,
                                  const char* kind, const std::filesystem::path& file, int rows);
// True, with the word said, when the file was loaded before. refused: what the word adds (". Оплаты не внесены.").
// A file whose rows were kept one by one is not refused here: its rows posted before are left out instead
// (RowsPostedBefore), and those posted from none go in.
bool LoadedBefore(program::Program& p, const data::LoadedFile& record, const std::string& refused);

// The rows of a file set against those posted before from files of its kind.
struct RowsBefore {
  std::vector<std::string> digests;                    // every row's, in file order
  std::vector<std::optional<data::PostedRow>> posted;  // the file each was posted from, if it was
  std::vector<std::string> fresh;                      // the digests of the rows to post now
};
// keys: each row's fields as read (RecordLine), in file order.
RowsBefore FindRowsBefore(program::Program& p, std::string_view kind, const std::vector<std::string>& keys);
// "Файл уже загружен ...": the words of a file loaded before, of the file `first` came from.
std::string EarlierFileText(program::Program& p, const data::PostedRow& first, int rows);
// True, with the word said, when rows were given and every one was posted before: the file is refused with
// the words of a file loaded before.
bool AllRowsPostedBefore(program::Program& p, const RowsBefore& rows, const std::string& refused);

// Run inside the posting transaction: looks again under the month's lock (another workstation may have
// loaded the file or posted its rows meanwhile) and writes the file's row and a row for each of `rows`
// (the digests posted now). marks: what marks rows the file wrote in the database as its own (a meter, a
// service), kept beside its rows, once each.
std::function<void()> RememberFile(program::Program& p, const data::LoadedFile& record,
                                   std::vector<std::string> rows = {}, std::vector<std::string> marks = {});

// A twin of the screen's month tables read again from the month's table `base` after a load.
void ReloadTwin(program::Program& p, MemTable& twin, const data::PeriodCode& month, const char* base);

// A file refused whole: the first error in the word, all of them on the board. what: "оплаты".
void RefuseFile(program::Program& p, const std::filesystem::path& file, const std::vector<std::string>& errors,
                const std::string& what);

// The skipped lines under a heading, then the recomputation's problems, on the board.
void ReportSkipped(program::Program& p, const std::string& heading, const std::vector<std::string>& skipped,
                   const std::vector<std::string>& problems);

// ", внесены раньше: 3" for the job's word when rows were left out as posted before; nothing otherwise.
std::string PostedBeforeCount(const std::vector<std::string>& left_out);
// The rows left out as posted before, under a heading naming the file, on the board.
void ReportPostedBefore(program::Program& p, const std::filesystem::path& file, const std::vector<std::string>& left_out);

}  // namespace tv::jobs
