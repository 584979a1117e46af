#include "view/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstdio>
#include <utility>

namespace tv::view {
namespace {

// The file dialog's words for kinds of entries, which qtbase_ru lacks ("Folder" in the type column).
class FileKindWords : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const std::pair<const char*, const char*> kWords[] = {
        {"Folder", "Папка"}, {"File Folder", "Папка"}, {"Drive", "Диск"},
        {"Shortcut", "Ярлык"}, {"Alias", "Ярлык"},     {"Unknown", "Неизвестно"}};
    for (const auto& [english, russian] : kWords)
      if (qstrcmp(source, english) == 0) return QString::fromUtf8(russian);
    return {};
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallRussianQtTranslation(QTranslator& translator) {
  // Dates, month names and numbers of Qt's widgets follow the operator's language whatever the system's.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  static FileKindWords kinds;
  QCoreApplication::installTranslator(&kinds);
  if (!translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    std::fputs("tarvelon: Qt's Russian translation (qtbase_ru) is not installed; dialogs speak English\n", stderr);
    return false;
  }
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace tv::view
