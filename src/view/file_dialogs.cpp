#include "view/file_dialogs.h"

#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QStringList>
#include <QWidget>

#include "view/paint_util.h"

namespace tv::view {
namespace {

// Shows the pointer over the window for as long as it lives.
class PointerShown {
 public:
  explicit PointerShown(QWidget& owner) : owner_(owner), before_(owner.cursor()) { owner_.setCursor(Qt::ArrowCursor); }
  ~PointerShown() { owner_.setCursor(before_); }
  PointerShown(const PointerShown&) = delete;
  PointerShown& operator=(const PointerShown&) = delete;

 private:
  QWidget& owner_;
  QCursor before_;
};

}  // namespace

QString ToQtFilter(const std::string& filter) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = pattern.trimmed();
    entries << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
  }
  if (parts.size() % 2 == 1 && !parts.back().trimmed().isEmpty()) entries << parts.back().trimmed();
  return entries.join(QStringLiteral(";;"));
}

std::optional<std::string> QtFileDialogs::Ask(const tv::form::FileDialogRequest& request) {
  PointerShown pointer(owner_);
  QString start = ToQString(request.initial_dir);
  if (!request.file_name.empty()) start = QDir(start).filePath(ToQString(request.file_name));
  const QString title = ToQString(request.title);
  const QString filter = ToQtFilter(request.filter);
  const QString chosen = request.save ? QFileDialog::getSaveFileName(&owner_, title, start, filter)
                                      : QFileDialog::getOpenFileName(&owner_, title, start, filter);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace tv::view
