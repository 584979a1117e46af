#include "view/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <memory>

#include "platform/form/form.h"
#include "platform/form/screen_size.h"
#include "view/file_dialogs.h"
#include "view/form_painter.h"
#include "view/form_widget.h"
#include "view/loop_driver.h"
#include "view/paint_util.h"
#include "view/qt_translation.h"
#include "view/terminate_signal.h"

namespace tv::view {
namespace {

// The headless driver has no Qt application; fonts need one. It is made once, on the offscreen platform, and
// kept for the rest of the process (Qt does not take kindly to a second one).
bool EnsureGuiApplication() {
  if (auto* app = QCoreApplication::instance(); app != nullptr) return qobject_cast<QGuiApplication*>(app) != nullptr;
  static int argc = 3;
  static char arg0[] = "tarvelon", arg1[] = "-platform", arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  new QGuiApplication(argc, argv);  // NOLINT: lives until the process ends
  return true;
}

}  // namespace

int RunWindow(tv::form::Form& form, int argc, char** argv) {
  int qt_argc = argc;
  std::unique_ptr<QApplication> own_app;
  if (QCoreApplication::instance() == nullptr) {
    own_app = std::make_unique<QApplication>(qt_argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARVELON"));
  } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    std::fputs("tarvelon: a window needs a widget application, and another kind already runs\n", stderr);
    return 1;
  }

  QTranslator translator;
  InstallRussianQtTranslation(translator);

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, form.ScreenWidth(), form.ScreenHeight());
  const tv::form::ScreenSize logical = tv::form::LayoutScreen(area.width(), area.height());
  form.SetScreenSize(logical.width, logical.height);
  if (form.Width() <= 0 || form.Height() <= 0) form.SetSize(logical.width, logical.height);

  FormWidget window(form);
  QtFileDialogs dialogs(window);
  form.SetFileDialogs(&dialogs);
  LoopDriver driver(form.Loop(), [&window] { window.FollowForm(); });
  const std::unique_ptr<QObject> terminate = CloseOnTerminate(form, [&window] { window.FollowForm(); });

  // Full screen is a wish that a window manager grants; without one the window would keep its default
  // size in a corner. Placed over the whole screen first, it covers it either way.
  window.setGeometry(area);
  window.showFullScreen();
  form.Show();
  window.FollowForm();
  const int code = form.Closed() ? 0 : QApplication::exec();
  form.SetFileDialogs(nullptr);
  QCoreApplication::removeTranslator(&translator);
  return code;
}

bool Screenshot(tv::form::Form& form, const std::string& png_path, int width, int height) {
  if (width <= 0 || height <= 0 || !EnsureGuiApplication()) return false;
  form.RunPaintHandlers();
  QImage image(width, height, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    FormPainter(painter, PaintState{form.Focused(), true}).Paint(form, LogicalSize(form), QSizeF(width, height));
  }
  return image.save(ToQString(png_path), "PNG");
}

}  // namespace tv::view
