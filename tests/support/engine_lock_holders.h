#pragma once
// The live processes that hold files of the embedded engine's lock folder open, and the kernel's locks on
// those files: what a start meeting "lock manager error" must name, and what a test waits for to go.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tv::test {

// One line a process: its id, its command line and the files of the folder it holds open.
std::vector<std::string> EngineLockHolders(const std::filesystem::path& folder);

// The lines of /proc/locks on files of the folder, each followed by the file's name.
std::vector<std::string> EngineLockRecords(const std::filesystem::path& folder);

// Both of the above as one text, for a failure's message.
std::string EngineLockReport(const std::filesystem::path& folder);

// Waits until no process but this one holds a file of the folder open; false when one still does at the limit.
bool WaitForEngineLockHolders(const std::filesystem::path& folder, std::chrono::milliseconds limit);

}  // namespace tv::test
