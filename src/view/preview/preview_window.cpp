/*
 * Shows buf.htm from the given folder as the browser's source and sizes the window from buf.txt.
 * It closes on Esc and passes every other key to QTextBrowser.
 */
#include "view/preview/preview_window.h"

#include <QKeyEvent>
#include <QUrl>

#include <algorithm>

#include "platform/office/preview_size.h"

namespace tv::view {
namespace {
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr int kSmallest = 100;
}  // namespace

PreviewWindow::PreviewWindow(const std::filesystem::path& folder) {
  setWindowTitle(QStringLiteral("Предпросмотр"));
  // Clicked links are not followed, so the shown page stays in place.
  setOpenLinks(false);
  setSource(QUrl::fromLocalFile(QString::fromStdString((folder / "buf.htm").string())));
  auto size = office::ReadPreviewSize(folder / "buf.txt");
  // Without a size read, the window is 800 by 600. Any side below 100 is raised to 100, so 40 by
  // 300 becomes 100 by 300.
  int width = size ? static_cast<int>(size->width) : kDefaultWidth;
  int height = size ? static_cast<int>(size->height) : kDefaultHeight;
  resize(std::max(width, kSmallest), std::max(height, kSmallest));
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QTextBrowser::keyPressEvent(event);
}

}  // namespace tv::view
