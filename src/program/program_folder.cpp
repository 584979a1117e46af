/*
 * Finds the program folder. By default it is the executable's folder, read from the /proc/self/exe
 * link, or the working folder when that link cannot be read. ParseCommandLine lets --dir or
 * --dir=FOLDER name another folder and keeps every other argument in order.
 */
#include "program/program_folder.h"

namespace tv::program {

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path();
  return exe.parent_path();
}

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    // The check i > 0 keeps argv[0] from ever being read as --dir. A bare --dir at the end sets
    // the error and returns at once with the arguments gathered so far.
    if (i > 0 && arg == "--dir") {
      if (i + 1 >= argc) {
        line.error = "--dir needs a folder";
        return line;
      }
      line.folder = argv[++i];
    } else if (i > 0 && arg.starts_with("--dir=")) {
      line.folder = arg.substr(6);
    } else {
      line.arguments.push_back(std::move(arg));
    }
  }
  if (line.folder.empty()) {
    line.folder = ExecutableFolder();
  } else if (!std::filesystem::is_directory(line.folder)) {
    line.error = "no such folder: " + line.folder.string();
  }
  return line;
}

}  // namespace tv::program
