#pragma once
// The form's file dialogs as Qt dialogs over the window. The pointer, hidden everywhere else, is shown while
// a dialog is open.

#include <QString>

#include <optional>
#include <string>

#include "platform/form/file_dialog.h"

class QWidget;

namespace tv::view {

class QtFileDialogs : public tv::form::FileDialogs {
 public:
  explicit QtFileDialogs(QWidget& owner) : owner_(owner) {}
  std::optional<std::string> Ask(const tv::form::FileDialogRequest& request) override;
  // "Файл … уже есть. Заменить его?" with "Да" and "Нет", "Нет" the default.
  bool AskReplace(const std::string& file) override;

 private:
  QWidget& owner_;
};

// "Excel|*.xls;*.xlsx|All|*.*" (description and patterns in pairs) as Qt's "Excel (*.xls *.xlsx);;All (*.*)".
QString ToQtFilter(const std::string& filter);

}  // namespace tv::view
