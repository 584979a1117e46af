#pragma once
// The file dialogs of the jobs, one way for all: asked on the event thread (the window's dialog, or the
// driver's "answer" in a script) from whatever thread the job runs on; starting in the folder of the file
// last chosen, or in the program folder before any; the default extension added to a name typed without one; the
// chosen folder remembered for the next dialog.

#include <filesystem>
#include <optional>
#include <string>

namespace tv::program {

class Program;

struct FileChoice {
  bool save = false;
  std::string title;
  std::string extension;  // "txt": the filter "txt|*.txt" and the default extension
  std::string file_name;  // proposed name (save dialogs)
};

// The chosen file, or nothing when the operator cancels (or no dialog can be shown).
std::optional<std::filesystem::path> ChooseFile(Program& p, const FileChoice& choice);

}  // namespace tv::program
