#pragma once
// Program folders that take seconds to make (databases, settings, reference rows) are made once and kept
// on disk for every later test process of the same build: each test runs in a process of its own, so a
// folder made per process is made once per test. Tests copy the kept folder into a folder of their own.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tv::test {

using MakeFolder = std::function<void(const std::filesystem::path&)>;

// The folder that `make` fills for `kind` (any text that tells this program's folders apart), made on the
// first call of any process and found again by the later ones. It is made anew when one of the `made_by`
// files (by default the running program) has changed, or on another day, so that it always holds what the
// current code makes. A `make` that throws leaves nothing behind: the next call tries again. The folder is
// read-only by agreement: copy what a test needs out of it.
std::filesystem::path PreparedFolder(const std::string& kind, const MakeFolder& make);
std::filesystem::path PreparedFolder(const std::string& kind, const std::vector<std::filesystem::path>& made_by,
                                     const MakeFolder& make);

}  // namespace tv::test
