#pragma once
// The file dialogs of the jobs, one way for all: asked on the event thread (the window's dialog, or the
// driver's "answer" in a script) from whatever thread the job runs on; starting in the folder of the file
// last chosen, or in the program folder before any; the default extension added to a name typed without one; the
// chosen folder remembered for the next dialog.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/office/office_services.h"

namespace tv::program {

class Program;

struct FileChoice {
  bool save = false;
  std::string title;
  std::string extension;  // "txt": the filter "txt|*.txt" and the default extension
  std::string file_name;  // proposed name (save dialogs)
  // A save written in this format gets its extension on the name (WithFormatExtension) before the name is
  // checked and returned.
  std::optional<office::FileFormat> format = std::nullopt;
};

// The chosen file, or nothing when the operator cancels (or no dialog can be shown). A save dialog's
// answer that no file can be saved under (a name longer than the file system takes, a folder) or that
// names a file the program keeps (a template, a blank, a setting, a database or a copy beside it, the
// cash-desk set's folder) throws SaveRefused (reserved_files.h) with the operator's words; the caller
// tells them and writes nothing. A save over a file that is there is returned only when the operator
// answers yes to replacing it.
std::optional<std::filesystem::path> ChooseFile(Program& p, const FileChoice& choice);

}  // namespace tv::program
