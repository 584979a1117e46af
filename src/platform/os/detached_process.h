#pragma once
// Starting a program that lives on by itself (the preview window, the desktop's browser): it is not the
// caller's child, so nothing waits for it and no finished child is left behind. Arguments reach it as they
// are, one each, never through a shell.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::os {

// Starts program (an absolute path) with args. False when it could not be started.
bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args);
// The same, telling why: empty once the program runs, else the reason it could not be started (no such
// file, not executable, not a program this system can run).
std::string StartDetachedFailure(const std::filesystem::path& program, const std::vector<std::string>& args);

// The executable that name stands for in the folders of PATH, as a shell would find it; nullopt when none.
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

}  // namespace tv::os
