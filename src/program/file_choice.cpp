#include "program/file_choice.h"

#include <system_error>

#include "platform/os/whole_file.h"
#include "program/document_output.h"
#include "program/program.h"
#include "program/reserved_files.h"

namespace tv::program {

std::optional<std::filesystem::path> ChooseFile(Program& p, const FileChoice& choice) {
  // A save declined over a file that is there asks for the name again, as the dialog's own question would.
  for (;;) {
    std::string start = p.g.dialogFolder;
    // The program folder holds the files the operator trades with the bank and the centres, and a fresh
    // account's home folder is no place the operator knows to look in.
    if (start.empty()) start = p.Folder().string();
    const tv::form::FileDialogRequest request{choice.save, choice.title,
                                              choice.extension + "|*." + choice.extension, start, choice.file_name};
    const std::optional<std::string> answer = p.loop.Invoke([&] { return p.form.AskFile(request); });
    if (!answer || answer->empty()) return std::nullopt;
    std::filesystem::path chosen(*answer);
    // A save is refused before anything is written where no file can be (a name longer than the file
    // system takes, a folder's name, also the one typed before the extension is put to it) and where the
    // program keeps its own.
    std::string refusal = choice.save ? os::UnsavableNameReason(chosen) : std::string();
    if (!chosen.has_extension() && !choice.extension.empty()) chosen += "." + choice.extension;
    if (choice.format) chosen = WithFormatExtension(chosen, *choice.format);
    if (chosen.has_parent_path()) p.g.dialogFolder = chosen.parent_path().string();
    if (!choice.save) return chosen;
    if (refusal.empty()) refusal = os::UnsavableNameReason(chosen);
    if (refusal.empty()) refusal = p.documents.ReservedFileReason(chosen);
    if (!refusal.empty()) throw SaveRefused(chosen, refusal);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(chosen, ec)) ||
        p.loop.Invoke([&] { return p.form.AskReplace(chosen.string()); }))
      return chosen;
  }
}

}  // namespace tv::program
