/*
 * Answers each dialog and replace question from queues the script filled, front first. It records
 * the title of every dialog that found nothing waiting and the folder each dialog opened in. The
 * Take methods hand those records over and empty them.
 */
#include "app/scripted_dialogs.h"

namespace tv::app {

std::optional<std::string> ScriptedDialogs::Ask(const tv::form::FileDialogRequest& request) {
  start_folders_.push_back(request.initial_dir);
  if (answers_.empty()) {
    unanswered_.push_back(request.title);
    return std::nullopt;
  }
  std::string path = std::move(answers_.front());
  answers_.pop_front();
  // An empty answer is taken from the queue like any other, so it cancels the dialog without being
  // recorded as unanswered.
  if (path.empty()) return std::nullopt;
  return path;
}

bool ScriptedDialogs::AskReplace(const std::string& file) {
  if (replace_answers_.empty()) {
    unanswered_.push_back("replace " + file);
    return false;
  }
  const bool yes = replace_answers_.front();
  replace_answers_.pop_front();
  return yes;
}

std::vector<std::string> ScriptedDialogs::TakeUnanswered() {
  std::vector<std::string> out;
  out.swap(unanswered_);
  return out;
}

std::vector<std::string> ScriptedDialogs::TakeStartFolders() {
  std::vector<std::string> out;
  out.swap(start_folders_);
  return out;
}

}  // namespace tv::app
