// pr [FOLDER]: shows FOLDER/buf.htm at the size FOLDER/buf.txt gives; FOLDER defaults to the folder of
// this program. Esc closes the window.

#include <QApplication>

#include "view/preview/preview_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
  tv::view::PreviewWindow window(folder);
  window.show();
  return app.exec();
}
