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

}  // namespace tv::office
