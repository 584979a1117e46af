#pragma once
// File open and save dialogs, answered by the window (a real dialog) or by a script (the driver). Call on
// the event thread; another thread goes through EventLoop::Invoke.

#include <optional>
#include <string>

namespace tv::form {

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string filter;       // "Excel|*.xls;*.xlsx"
  std::string initial_dir;
  std::string file_name;    // proposed name (save)
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen path; nullopt when the operator cancels.
  virtual std::optional<std::string> Ask(const FileDialogRequest& request) = 0;
  // Whether the operator agrees that a save replaces `file`, which is there already. The program asks it
  // once the name is final (the extension it adds included), so a dialog itself never asks.
  virtual bool AskReplace(const std::string& file) = 0;
};

}  // namespace tv::form
