/*
 * Stores a memo as UTF-8 lines and edits them through a caret counted in characters. EditKey
 * decodes the caret's line to code points, changes it and encodes it back. Touch runs after caret
 * and line changes, clamping the caret into the text and signalling the change. SetText and
 * ApplyDesign go through SetLines, which resets caret and scroll. ScrollY and the scroll-to-end
 * request are separate state: setting ScrollY cancels the request, and ScrollToEnd and GoToTextEnd
 * raise it.
 */
#include "platform/form/memo.h"

#include <algorithm>

#include "platform/text/text.h"

namespace tv::form {

void Memo::Touch() {
  // The line is clamped first because the position's bound is that line's length in characters,
  // not bytes.
  caret_line_ = std::clamp(caret_line_, 0, std::max(0, LineCount() - 1));
  int len = lines_.empty() ? 0 : static_cast<int>(text::Length(lines_[caret_line_]));
  caret_pos_ = std::clamp(caret_pos_, 0, len);
  Changed();
}

void Memo::AddLine(std::string line) {
  lines_.push_back(std::move(line));
  Changed();
}

void Memo::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  caret_line_ = caret_pos_ = 0;
  scroll_y_ = 0;
  scroll_to_end_ = false;
  Touch();
}

std::string Memo::Text() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines_[i];
  }
  return out;
}

void Memo::SetText(std::string_view text) {
  std::vector<std::string> lines;
  // Empty text gives no lines at all, while "a\n" gives two lines, the second one empty.
  if (!text.empty()) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '\r' || c == '\n') {
        lines.push_back(std::move(line));
        line.clear();
        // CR LF counts as one break; CR CR gives an empty line between.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        line += c;
      }
    }
    lines.push_back(std::move(line));
  }
  SetLines(std::move(lines));
}

void Memo::SetCaret(int line, int pos) {
  caret_line_ = line;
  caret_pos_ = pos;
  Touch();
}

void Memo::GoToTextEnd() {
  caret_line_ = std::max(0, LineCount() - 1);
  caret_pos_ = lines_.empty() ? 0 : static_cast<int>(text::Length(lines_.back()));
  scroll_to_end_ = true;
  Touch();
}

void Memo::SetWordWrap(bool v) { Assign(word_wrap_, v); }
void Memo::SetReadOnly(bool v) { Assign(read_only_, v); }
void Memo::SetShowScrollBars(bool v) { Assign(scroll_bars_, v); }

void Memo::SetScrollY(double v) {
  // A manual scroll overrides a pending scroll-to-end request.
  scroll_to_end_ = false;
  // Negative values become 0; the upper bound is left to the view.
  Assign(scroll_y_, std::max(0.0, v));
}

void Memo::ScrollToEnd() {
  scroll_to_end_ = true;
  Changed();
}

void Memo::EditKey(int& key, char32_t& ch, unsigned) {
  // The line is held as code points, so caret_pos_ indexes characters. An empty memo edits an
  // empty line that does not exist yet.
  std::u32string line = lines_.empty() ? std::u32string() : text::Decode(lines_[caret_line_]);
  const int len = static_cast<int>(line.size());
  auto put_line = [&](const std::u32string& l) {
    if (lines_.empty()) lines_.emplace_back();
    lines_[caret_line_] = text::Encode(l);
  };

  // Any printable character is typed, whatever the key code. Control characters below 0x20 and DEL
  // go to the key switch instead.
  if (ch >= 0x20 && ch != 0x7F) {
    // A read-only memo still consumes the character below, so it reaches no later handler.
    if (!read_only_) {
      line.insert(line.begin() + caret_pos_, ch);
      put_line(line);
      ++caret_pos_;
    }
  } else {
    switch (key) {
      case vk::Enter: {
        // Unlike the other edits, Enter on a read-only memo returns without consuming the key, so
        // later handlers see it.
        if (read_only_) return;
        // Splits at the caret: "abc" with the caret at 1 leaves "a" and inserts "bc" as the next
        // line, with the caret at its start.
        std::u32string rest = line.substr(caret_pos_);
        line.resize(caret_pos_);
        put_line(line);  // an empty memo gets its first line here
        lines_.insert(lines_.begin() + caret_line_ + 1, text::Encode(rest));
        ++caret_line_;
        caret_pos_ = 0;
        break;
      }
      case vk::Backspace:
        if (read_only_) break;
        if (caret_pos_ > 0) {
          line.erase(caret_pos_ - 1, 1);
          put_line(line);
          --caret_pos_;
        } else if (caret_line_ > 0) {
          // Backspace at the start of a line joins it onto the previous line and puts the caret at
          // the join, counted in characters.
          int prev = static_cast<int>(text::Length(lines_[caret_line_ - 1]));
          lines_[caret_line_ - 1] += lines_[caret_line_];
          lines_.erase(lines_.begin() + caret_line_);
          --caret_line_;
          caret_pos_ = prev;
        }
        break;
      case vk::Delete:
        if (read_only_) break;
        // Delete at the end of a line pulls the next line up onto this one.
        if (caret_pos_ < len) {
          line.erase(caret_pos_, 1);
          put_line(line);
        } else if (caret_line_ + 1 < LineCount()) {
          lines_[caret_line_] += lines_[caret_line_ + 1];
          lines_.erase(lines_.begin() + caret_line_ + 1);
        }
        break;
      case vk::Left:
        if (caret_pos_ > 0) {
          --caret_pos_;
        } else if (caret_line_ > 0) {
          --caret_line_;
          caret_pos_ = static_cast<int>(text::Length(lines_[caret_line_]));
        }
        break;
      case vk::Right:
        if (caret_pos_ < len) {
          ++caret_pos_;
        } else if (caret_line_ + 1 < LineCount()) {
          ++caret_line_;
          caret_pos_ = 0;
        }
        break;
      case vk::Up:
        // Up and Down keep caret_pos_; Touch then clamps it to the new line's length.
        if (caret_line_ > 0) --caret_line_;
        break;
      case vk::Down:
        if (caret_line_ + 1 < LineCount()) ++caret_line_;
        break;
      case vk::Home:
        caret_pos_ = 0;
        break;
      case vk::End:
        caret_pos_ = len;
        break;
      default:
        // Any other key is neither consumed nor followed by Touch.
        return;
    }
  }
  key = 0;
  ch = 0;
  Touch();
}

void Memo::ApplyDesign(const Design& d) {
  Control::ApplyDesign(d);
  if (d.word_wrap) word_wrap_ = *d.word_wrap;
  if (d.read_only) read_only_ = *d.read_only;
  if (d.scroll_bars) scroll_bars_ = *d.scroll_bars;
  // Text is applied last, through SetText, which also resets caret and scroll.
  if (d.text) SetText(*d.text);
}

std::optional<std::string> Memo::Property(std::string_view prop) const {
  if (prop == "Text") return Text();
  if (prop == "LineCount" || prop == "Lines.Count") return std::to_string(LineCount());
  if (prop == "CaretLine") return std::to_string(caret_line_);
  if (prop == "CaretPos") return std::to_string(caret_pos_);
  if (prop == "ReadOnly") return BoolText(read_only_);
  if (prop == "WordWrap") return BoolText(word_wrap_);
  if (prop == "ShowScrollBars") return BoolText(scroll_bars_);
  if (prop == "VScrollBar.Value" || prop == "ScrollY") return FormatNumber(scroll_y_);
  // "Lines[i]" past the end gives nullopt.
  if (auto i = IndexedProperty(prop, "Lines"); i && i->size() == 1) {
    if (i->front() >= LineCount()) return std::nullopt;
    return lines_[i->front()];
  }
  return Control::Property(prop);
}

bool Memo::SetFloatProperty(std::string_view prop, double value) {
  // Only "VScrollBar.Value" is writable here; "ScrollY" can only be read.
  if (prop == "VScrollBar.Value") {
    SetScrollY(value);
    return true;
  }
  return Control::SetFloatProperty(prop, value);
}

}  // namespace tv::form
