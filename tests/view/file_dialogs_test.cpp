#include "view/file_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>

#include "support/temp_dir.h"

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

}  // namespace
}  // namespace tv::view
