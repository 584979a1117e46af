#pragma once
// Which kind of file an operator chose, told by a phrase its own name holds. Only the file's name counts,
// not its folder: a folder named after one kind holds the others too. One file is one kind: the phrases
// are tried in their list's order and the first found decides. Both the state system's exports and its
// import templates are told apart so, each by its own list.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace tv::worker {

template <class Kind, std::size_t N>
std::optional<Kind> KindInFileName(const std::filesystem::path& file,
                                   const std::pair<const char*, Kind> (&phrases)[N]) {
  const std::string name = file.filename().string();
  for (const auto& [phrase, kind] : phrases)
    if (name.find(phrase) != std::string::npos) return kind;
  return std::nullopt;
}

}  // namespace tv::worker
