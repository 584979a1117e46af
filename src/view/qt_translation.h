#pragma once
// Qt's own texts (file dialogs, their buttons and tooltips) in Russian, from the translations the system's Qt
// ships (qt6-translations-l10n on Debian).

#include <QTranslator>

namespace tv::view {

// Sets Russian as Qt's default locale, adds the file dialog's words that qtbase_ru lacks, loads qtbase_ru
// from Qt's translations folder into translator and installs it on the application; false (and a line on
// stderr) when it is not installed, and the dialogs stay in English.
bool InstallRussianQtTranslation(QTranslator& translator);

}  // namespace tv::view
