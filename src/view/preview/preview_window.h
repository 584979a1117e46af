#pragma once
// The preview of a document: the web page the spreadsheet was exported to, in a window of the size the
// document asked for. Esc closes it.

#include <QTextBrowser>

#include <filesystem>

namespace tv::view {

class PreviewWindow : public QTextBrowser {
 public:
  // Reads folder/buf.htm and folder/buf.txt; without buf.txt the window takes a default size.
  explicit PreviewWindow(const std::filesystem::path& folder);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tv::view
