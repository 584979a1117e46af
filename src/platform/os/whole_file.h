#pragma once
// A file written whole or not at all: the bytes go to a temporary name beside it, which is renamed over the
// file once everything is on disk, so a failed write never leaves a cut file where another program (the
// bank, the post office) would take it for a complete one.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tv::os {

class WholeFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces `file` with `bytes`. Throws WholeFileError naming the file; the file is then as it was.
void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// The bytes of a file read whole; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace tv::os
