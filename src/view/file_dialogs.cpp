#include "view/file_dialogs.h"

#include <algorithm>

#include <QCursor>
#include <QDir>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTreeView>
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

// The dialog's "Size" and "Date Modified" columns in Russian as the workstation writes sizes, dates and
// times: Qt's file model writes them in the system's locale, whatever locale Qt is given ("6.25 KiB"), and
// its long date is cut off in its column.
class RussianSizesAndDates : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    constexpr int kSizeColumn = 1;
    constexpr int kModifiedColumn = 3;
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role == Qt::DisplayRole && files != nullptr) {
      const QModelIndex file = mapToSource(index);
      if (index.column() == kSizeColumn && !files->isDir(file)) {
        // Binary multiples under the Russian names ("6,25 кБ"): Qt has no Russian for "KiB". Under a
        // kilobyte its words are "2 байты", which no number agrees with: "2 Б", as the larger units go.
        const qint64 bytes = files->size(file);
        if (bytes < 1024) return QStringLiteral("%1 Б").arg(bytes);
        return QLocale(QLocale::Russian).formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
      }
      if (index.column() == kModifiedColumn) {
        return files->lastModified(file).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// A sidebar row's room beside its name and icon: the item's padding, the icon's gap, the frame and a
// vertical scroll bar.
constexpr int kSidebarMargins = 48;
const QSize kDialogSize(900, 520);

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
  QFileDialog dialog(&owner_, title, start, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The program asks itself, once the name is final.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setProxyModel(new RussianSizesAndDates(&dialog));
  // The type and date columns as wide as their words and dates, so that none is cut in the middle.
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView")); details != nullptr) {
    details->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    details->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  }
  // Room for the names, the type and the whole date side by side from the start (Qt opens it narrower,
  // with the date past the right edge), within the screen.
  const QSize room = owner_.screen() != nullptr ? owner_.screen()->availableGeometry().size() * 0.9 : kDialogSize;
  dialog.resize(kDialogSize.boundedTo(room).expandedTo(dialog.size().boundedTo(room)));
  // The places on the left ("Компьютер", the home folder) whole: Qt's sidebar starts narrower than them.
  if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar")); places != nullptr) {
    int widest = 0;
    const QAbstractItemModel* names = places->model();
    for (int row = 0; names != nullptr && row < names->rowCount(); ++row)
      widest = std::max(widest, places->fontMetrics().horizontalAdvance(names->index(row, 0).data().toString()));
    places->setMinimumWidth(widest + places->iconSize().width() + kSidebarMargins);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
  return chosen.front().toStdString();
}

bool QtFileDialogs::AskReplace(const std::string& file) {
  PointerShown pointer(owner_);
  QMessageBox question(QMessageBox::Question, QStringLiteral("Сохранение"),
                       QStringLiteral("Файл %1 уже есть. Заменить его?").arg(ToQString(file)), QMessageBox::NoButton,
                       &owner_);
  QPushButton* yes = question.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  QPushButton* no = question.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  question.setDefaultButton(no);
  question.setEscapeButton(no);
  question.exec();
  return question.clickedButton() == yes;
}

}  // namespace tv::view
