#pragma once
// The program folder: the executable's own folder, unless the command line names another with --dir.

#include <filesystem>
#include <string>
#include <vector>

namespace tv::program {

std::filesystem::path ExecutableFolder();

struct CommandLine {
  std::filesystem::path folder;         // --dir FOLDER, else the executable's folder
  std::vector<std::string> arguments;   // everything else, in order (argv[0] first)
  std::string error;                    // not empty when the line cannot be used
};

CommandLine ParseCommandLine(int argc, char** argv);

}  // namespace tv::program
