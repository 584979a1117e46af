#include "view/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstdio>

namespace tv::view {

bool InstallRussianQtTranslation(QTranslator& translator) {
  if (!translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    std::fputs("tarvelon: Qt's Russian translation (qtbase_ru) is not installed; dialogs speak English\n", stderr);
    return false;
  }
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace tv::view
