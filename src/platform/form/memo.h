#pragma once
// A multi-line text: lines, a caret (line and position in it), word wrap, read-only, the vertical scroll
// position (VScrollBar.Value, what a scroll animation drives) and whether scroll bars are shown.
//
// Own editing (unless read-only): typed characters, Enter (a line break), Backspace, Delete, Left, Right,
// Up, Down, Home, End (of the line) are used and consumed. Esc and the function keys go on.

#include <string>
#include <vector>

#include "platform/form/control.h"

namespace tv::form {

class Memo : public Control {
 public:
  explicit Memo(std::string name) : Control(std::move(name), Kind::Memo) {}

  const std::vector<std::string>& Lines() const { return lines_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  void AddLine(std::string line);  // Lines.Add
  void SetLines(std::vector<std::string> lines);
  void ClearLines() { SetLines({}); }
  // The lines joined with line feeds; SetText splits at CR LF, LF or CR.
  std::string Text() const;
  void SetText(std::string_view text);

  int CaretLine() const { return caret_line_; }
  int CaretPos() const { return caret_pos_; }
  void SetCaret(int line, int pos);
  // Caret past the end of the text, scrolled so that the newest line is in view.
  void GoToTextEnd();

  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool v);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool v);
  bool ShowScrollBars() const { return scroll_bars_; }
  void SetShowScrollBars(bool v);
  // Vertical scroll position in points from the top (0: the first line at the top). The view clamps it to
  // the content it lays out; ScrollToEnd asks it to show the last line.
  double ScrollY() const { return scroll_y_; }
  void SetScrollY(double v);
  void ScrollToEnd();
  bool ScrolledToEnd() const { return scroll_to_end_; }

  void EditKey(int& key, char32_t& ch, unsigned shift) override;
  void ApplyDesign(const Design& d) override;
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "Text"; }
  bool SetFloatProperty(std::string_view prop, double value) override;  // "VScrollBar.Value"

 private:
  void Touch();
  std::vector<std::string> lines_;
  int caret_line_ = 0;
  int caret_pos_ = 0;
  bool word_wrap_ = false;
  bool read_only_ = false;
  bool scroll_bars_ = true;
  double scroll_y_ = 0;
  bool scroll_to_end_ = false;
};

}  // namespace tv::form
