#pragma once
// File dialogs answered by a script: each "answer PATH" gives the result of the next dialog (an empty path
// cancels it), each "replace yes" or "replace no" the answer of the next question whether a save replaces a
// file. A dialog with no answer waiting is cancelled, a question with none declined, and both remembered, so
// the script can be told.

#include <deque>
#include <string>
#include <vector>

#include "platform/form/file_dialog.h"

namespace tv::app {

class ScriptedDialogs : public tv::form::FileDialogs {
 public:
  void Answer(std::string path) { answers_.push_back(std::move(path)); }
  void AnswerReplace(bool yes) { replace_answers_.push_back(yes); }
  std::optional<std::string> Ask(const tv::form::FileDialogRequest& request) override;
  bool AskReplace(const std::string& file) override;
  // Titles of the dialogs that found no answer waiting.
  std::vector<std::string> TakeUnanswered();
  // The folder each dialog asked since the last call opened in, in order.
  std::vector<std::string> TakeStartFolders();

 private:
  std::vector<std::string> start_folders_;
  std::deque<std::string> answers_;
  std::deque<bool> replace_answers_;
  std::vector<std::string> unanswered_;
};

}  // namespace tv::app
