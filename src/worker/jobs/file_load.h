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
bool LoadedBefore(program::Program& p, const data::LoadedFile& record, const std::string& refused);
// Run inside the posting transaction: looks again under the month's lock (another workstation may have
// loaded the file meanwhile) and writes the file's row.
std::function<void()> RememberFile(program::Program& p, const data::LoadedFile& record);

// A twin of the screen's month tables read again from the month's table `base` after a load.
void ReloadTwin(program::Program& p, MemTable& twin, const data::PeriodCode& month, const char* base);

// A file refused whole: the first error in the word, all of them on the board. what: "оплаты".
void RefuseFile(program::Program& p, const std::filesystem::path& file, const std::vector<std::string>& errors,
                const std::string& what);

// The skipped lines under a heading, then the recomputation's problems, on the board.
void ReportSkipped(program::Program& p, const std::string& heading, const std::vector<std::string>& skipped,
                   const std::vector<std::string>& problems);

}  // namespace tv::jobs
