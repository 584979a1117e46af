#include "view/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/temp_dir.h"

namespace tv::view {
namespace {

// Waits for the dialog to open, lets `act` look at it and answer it.
void WhenTheDialogOpens(const std::function<void(QFileDialog&)>& act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(window);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      poll->stop();
      poll->deleteLater();
      act(*dialog);
      return;
    }
  });
  poll->start(10);
}

class FileDialogsTest : public ::testing::Test {
 protected:
  FileDialogsTest() { owner.setCursor(Qt::BlankCursor); }
  QWidget owner;
  QtFileDialogs dialogs{owner};
  tv::test::TempDir dir;
};

TEST_F(FileDialogsTest, ShowsThePointerWhileOpenAndCancelGivesNothing) {
  Qt::CursorShape while_open = Qt::BlankCursor;
  WhenTheDialogOpens([&](QFileDialog& dialog) {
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
  WhenTheDialogOpens([&](QFileDialog& dialog) {
    dialog.selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  tv::form::FileDialogRequest request;
  request.filter = "Excel|*.xls;*.xlsx";
  request.initial_dir = dir.Path().string();
  EXPECT_EQ(dialogs.Ask(request), file);
}

}  // namespace
}  // namespace tv::view
