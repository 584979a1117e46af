#include "view/file_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <functional>
#include <utility>

#include "support/temp_dir.h"
#include "view/qt_translation.h"

namespace tv::view {
namespace {

// Answers the dialog with `act` each time it is found open, until it has closed; a file dialog may not take
// the answer while it is still reading its folder. After five seconds it is cancelled, so a fault fails the
// test instead of hanging it.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::function<void(QFileDialog&)> act) : act_(std::move(act)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Tick(); });
    poll_.start(10);
    clock_.start();
  }

 private:
  void Tick() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(window);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      if (clock_.elapsed() > 5000) {
        dialog->reject();
      } else {
        act_(*dialog);
      }
    }
  }

  std::function<void(QFileDialog&)> act_;
  QTimer poll_;
  QElapsedTimer clock_;
};

class FileDialogsTest : public ::testing::Test {
 protected:
  FileDialogsTest() { owner.setCursor(Qt::BlankCursor); }
  QWidget owner;
  QtFileDialogs dialogs{owner};
  tv::test::TempDir dir;
};

TEST_F(FileDialogsTest, ShowsThePointerWhileOpenAndCancelGivesNothing) {
  Qt::CursorShape while_open = Qt::BlankCursor;
  DialogAnswerer answer([&](QFileDialog& dialog) {
    while_open = owner.cursor().shape();
    dialog.reject();
  });
  tv::form::FileDialogRequest request;
  request.title = "Загрузка";
  request.initial_dir = dir.Path().string();
  EXPECT_EQ(dialogs.Ask(request), std::nullopt);
  EXPECT_EQ(while_open, Qt::ArrowCursor);
  EXPECT_EQ(owner.cursor().shape(), Qt::BlankCursor) << "hidden again afterwards";
}

TEST_F(FileDialogsTest, GivesTheChosenFile) {
  const std::string file = dir.File("реестр.xls");
  std::ofstream(file) << "x";
  DialogAnswerer answer([&](QFileDialog& dialog) {
    // Typed into the name field, as an operator would; the dialog's own selection lags behind its folder scan.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name != nullptr) {
      name->setText(QString::fromStdString(file));
    }
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  tv::form::FileDialogRequest request;
  request.filter = "Excel|*.xls;*.xlsx";
  request.initial_dir = dir.Path().string();
  EXPECT_EQ(dialogs.Ask(request), file);
}

// A save dialog given the name of a file that is there returns it without a question of its own: the
// program asks once the name is final. Its question names the file; "Да" replaces, "Нет" and Esc do not.
TEST_F(FileDialogsTest, ASaveOverAFileThatIsThereIsAskedOnceInWords) {
  const std::string file = dir.File("реестр.txt");
  std::ofstream(file) << "x";
  DialogAnswerer answer([&](QFileDialog& dialog) {
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name != nullptr)
      name->setText(QString::fromStdString(file));
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  tv::form::FileDialogRequest request;
  request.save = true;
  request.initial_dir = dir.Path().string();
  EXPECT_EQ(dialogs.Ask(request), file);

  for (const char* press : {"Да", "Нет", "Esc"}) {
    SCOPED_TRACE(press);
    QString asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box == nullptr || !box->isVisible()) continue;
        asked = box->text();
        if (std::string(press) == "Esc") {
          box->reject();
          continue;
        }
        for (QAbstractButton* button : box->buttons())
          if (button->text() == QString::fromUtf8(press)) button->click();
      }
    });
    poll.start(10);
    EXPECT_EQ(dialogs.AskReplace(file), std::string(press) == "Да");
    EXPECT_EQ(asked.toStdString(), "Файл " + file + " уже есть. Заменить его?");
  }
}

// A folder's row reads "Папка" in the type column and its date as the workstation writes it, whole in its
// column, a workbook's size reads in Russian with a decimal comma, whatever the system's locale, and the
// places on the left read whole, at the dialog's size on either screen; the pictures are kept for a look.
TEST_F(FileDialogsTest, AFoldersKindAndDateAreRussianAndWhole) {
  QTranslator translator;
  ASSERT_TRUE(InstallRussianQtTranslation(translator));
  std::filesystem::create_directory(dir.Path() / "Шаблоны");
  // A workbook's row: the longest kind the folder shows, and a size of 6,25 KiB.
  std::ofstream(dir.Path() / "ls.xlsx") << "PK" << std::string(6400 - 2, 'x');
  std::ofstream(dir.Path() / "ok.txt") << "да";  // two letters of two bytes each: under a kilobyte
  struct Seen {
    std::string kind, date, size, small_size;
    int size_width = 0, size_column = 0;
    int date_width = 0, date_column = 0;
    bool date_in_view = false;
    int dialog_width = 0;
    std::vector<std::string> cut_kinds;  // type column texts wider than their column  // the column's right edge inside the list, with no scrolling
    std::vector<std::string> cut_places;  // sidebar names wider than the sidebar leaves them
  };
  // As it opens, then as an operator widens it on either screen.
  std::vector<std::pair<QSize, Seen>> sizes = {{QSize(), {}}, {QSize(900, 520), {}}, {QSize(1260, 700), {}}};
  size_t next = 0;
  DialogAnswerer answer([&](QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) return;
    dialog.setViewMode(QFileDialog::Detail);
    if (sizes[next].first.isValid()) dialog.resize(sizes[next].first);
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
      if (model->index(row, 0, root).data().toString() != QStringLiteral("Шаблоны")) continue;
      Seen& seen = sizes[next].second;
      seen.kind = model->index(row, 2, root).data().toString().toStdString();
      const QString date = model->index(row, 3, root).data().toString();
      seen.date = date.toStdString();
      seen.date_width = view->fontMetrics().horizontalAdvance(date);
      seen.date_column = view->header()->sectionSize(3);
      for (int other = 0; other < model->rowCount(root); ++other) {
        if (model->index(other, 0, root).data().toString() == QStringLiteral("ls.xlsx")) {
          const QString size = model->index(other, 1, root).data().toString();
          seen.size = size.toStdString();
          seen.size_width = view->fontMetrics().horizontalAdvance(size);
          seen.size_column = view->header()->sectionSize(1);
        }
        if (model->index(other, 0, root).data().toString() == QStringLiteral("ok.txt"))
          seen.small_size = model->index(other, 1, root).data().toString().toStdString();
        const QString kind = model->index(other, 2, root).data().toString();
        if (view->fontMetrics().horizontalAdvance(kind) > view->header()->sectionSize(2))
          seen.cut_kinds.push_back(kind.toStdString());
      }
      seen.dialog_width = dialog.width();
      seen.date_in_view =
          view->header()->sectionViewportPosition(3) + view->header()->sectionSize(3) <= view->viewport()->width();
      if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar")); places != nullptr) {
        for (int place = 0; place < places->model()->rowCount(); ++place) {
          const QModelIndex at = places->model()->index(place, 0);
          const QString name = at.data().toString();
          const int room = places->visualRect(at).width() - places->iconSize().width() - 12;
          if (places->fontMetrics().horizontalAdvance(name) > room) seen.cut_places.push_back(name.toStdString());
        }
      }
      dialog.grab().save(QStringLiteral("file_dialog-%1x%2.png").arg(dialog.width()).arg(dialog.height()));
      if (++next == sizes.size()) dialog.reject();
      return;
    }
  });
  tv::form::FileDialogRequest request;
  request.title = "Загрузка шаблоны";
  request.initial_dir = dir.Path().string();
  EXPECT_EQ(dialogs.Ask(request), std::nullopt);
  QCoreApplication::removeTranslator(&translator);
  ASSERT_EQ(next, sizes.size()) << "the folder never showed";
  for (const auto& [size, seen] : sizes) {
    SCOPED_TRACE(size.width());
    EXPECT_EQ(seen.kind, "Папка");
    EXPECT_EQ(seen.size, "6,25 кБ");
    EXPECT_EQ(seen.small_size, "4 Б");
    EXPECT_LT(seen.size_width + 10, seen.size_column) << seen.size;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))
                    .match(QString::fromStdString(seen.date))
                    .hasMatch())
        << seen.date;
    // The delegate's margins on either side of the text.
    EXPECT_LT(seen.date_width + 10, seen.date_column) << seen.date;
    EXPECT_EQ(seen.cut_kinds, std::vector<std::string>{});
    // As it opens, the dialog takes 900 units where the screen has them; the test's offscreen screen is
    // smaller than any the program serves, so there the date may lie past the edge.
    if (seen.dialog_width >= 900) {
      EXPECT_TRUE(seen.date_in_view) << "the date column past the list's right edge";
    }
    EXPECT_EQ(seen.cut_places, std::vector<std::string>{}) << "the places on the left, whole";
  }
}

}  // namespace
}  // namespace tv::view
