#pragma once
// A full disk told to the operator as such. The engine, the C library and the office suite each say it in
// their own words, which mean nothing to an operator; those words are recognised here, the folder they
// name taken out of them, and the original text left for the log.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tv::os {

// "недостаточно места на диске" with the folder when one is known.
std::string FullDiskWords(const std::string& folder);

// Whether text says a write failed for want of disk space; the folder of the file it names ("" when it
// names none).
std::optional<std::string> FullDiskFolder(std::string_view text);

// An operator's message whose cause is a full disk, reworded: its own opening (up to the first ": " or
// the end of its first line) kept, the rest replaced by FullDiskWords. Nothing when the text is about
// something else.
std::optional<std::string> FullDiskMessage(std::string_view message);

// The folder of a full disk that a failed write into `folder` tells of: the one its text names, or `folder`
// itself when the text says the disk is full without naming one, or when `folder` has next to no room left
// (a write that failed in words that need not say why). Nothing otherwise.
std::optional<std::string> FullDiskOfWrite(std::string_view text, const std::filesystem::path& folder);

// Whether a write into `folder` that failed (in words that need not say why: the engine on some file
// systems tells a full one as an invalid argument) did so for want of room: the folder has less than
// `needed` bytes free, or next to none. False when the room cannot be read.
bool FolderShortOfRoom(const std::filesystem::path& folder, std::uintmax_t needed);

// The error a write into `file` refused for want of room throws, so that FullDiskFolder finds its folder.
std::filesystem::filesystem_error FullDiskError(const std::string& what, const std::filesystem::path& file);

}  // namespace tv::os
