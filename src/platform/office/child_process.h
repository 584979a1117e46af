#pragma once
// Starting other programs by absolute path, never through PATH or a shell, without handing them the
// program's open files.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tv::office {

// Starts program with args; its standard input and output are `stdio` (a socket), its error output
// goes nowhere. Throws OfficeError when it cannot be started.
pid_t SpawnWithStdio(const std::filesystem::path& program, const std::vector<std::string>& args, int stdio);

// Starts a program that lives on by itself: it is not the caller's child, so nothing waits for it.
// Returns false when it could not be started.
bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args);

}  // namespace tv::office
