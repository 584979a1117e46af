#pragma once
// A file written whole or not at all: the bytes go to a temporary name beside it, which is renamed over the
// file once everything is on disk, so a failed write never leaves a cut file where another program (the
// bank, the post office) would take it for a complete one. The temporary file is made afresh under a
// random name and never opened through a link, so a link planted beside the target redirects nothing.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tv::os {

// "Не удалось записать файл …: " and why, in the operator's words (a full disk named as such, with its folder).
class WholeFileError : public std::runtime_error {
 public:
  WholeFileError(const std::filesystem::path& file, std::string reason)
      : std::runtime_error("Не удалось записать файл " + file.string() + ": " + reason), file_(file),
        reason_(std::move(reason)) {}
  const std::filesystem::path& File() const { return file_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::filesystem::path file_;
  std::string reason_;
};

// What files with personal data (registers, archives, the work files of documents) and their folders allow:
// their owner and the operators' group, nobody else, whatever the umask.
inline constexpr std::filesystem::perms kPersonalFile =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read;
inline constexpr std::filesystem::perms kPersonalFolder =
    std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec;

// Replaces `file` with `bytes`; the new file has exactly `mode`. Throws WholeFileError naming the file; the
// file is then as it was. Any name its folder takes is written, the longest too: the temporary name is
// then a short one of its own.
void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes,
                    std::filesystem::perms mode = kPersonalFile);

// Why no file can be saved under `file`, in the operator's words, for a save to refuse before anything is
// written: a name longer than its folder's file system takes ("имя файла длиннее 255 байт"), or the name
// of a folder ("… — это папка"). Empty when the name can be saved.
std::string UnsavableNameReason(const std::filesystem::path& file);

// Removes what WriteWholeFile left of `file` when its process was killed mid-write: the temporary files
// of that name beside it that no writer holds any more. Anything else in the folder, and what this
// account may not remove, stays.
void RemoveLeftTemporaries(const std::filesystem::path& file);

// The bytes of a file read whole; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Settings beside the program (conn.txt, tarvelon.ini) are a few hundred bytes.
inline constexpr size_t kLargestSettingsFile = 1024 * 1024;

// A settings file's bytes, read only when it is a regular file of at most `largest` bytes: a FIFO or a
// device put in its place would hold the start for ever, a huge file fill the memory. Throws
// std::system_error with the reason: ENOENT when there is no file, EISDIR for a folder, EINVAL for any other that is no regular file, EFBIG
// for a larger one, or the error of the open or the read.
std::string ReadSettingsFile(const std::filesystem::path& file, size_t largest = kLargestSettingsFile);
// The reason of ReadSettingsFile's failure in the operator's words.
std::string SettingsFileFailure(const std::system_error& e);

// Gives a file another program wrote (a converted document) or a folder the permissions given; false when
// it cannot.
bool RestrictTo(const std::filesystem::path& file, std::filesystem::perms mode);

}  // namespace tv::os
