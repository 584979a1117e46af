#include "view/qt_translation.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QString>

#include <gtest/gtest.h>

namespace tv::view {
namespace {

// The texts a file dialog shows come out of Qt in Russian once the translation is installed, and in English
// again after it is removed.
TEST(QtTranslationTest, FileDialogTextsAreRussian) {
  struct Case {
    const char* context;
    const char* source;
    const char* russian;
  };
  const Case cases[] = {
      {"QFileDialog", "Look in:", "Перейти к:"},
      {"QFileDialog", "File &name:", "&Имя файла:"},
      {"QPlatformTheme", "Cancel", "Отмена"},
      {"QPlatformTheme", "Save", "Сохранить"},
      {"QPlatformTheme", "Open", "Открыть"},
  };
  {
    QTranslator translator;
    ASSERT_TRUE(InstallRussianQtTranslation(translator));
    for (const Case& c : cases) {
      EXPECT_EQ(QCoreApplication::translate(c.context, c.source).toStdString(), c.russian) << c.source;
    }
    QCoreApplication::removeTranslator(&translator);
  }
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Look in:");
}

}  // namespace
}  // namespace tv::view
