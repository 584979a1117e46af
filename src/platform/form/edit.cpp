/*
 * A one-line field holds its text twice: chars_ as characters, by which caret, selection and
 * length are counted, and text_ encoded from them. Store is the one place that replaces both, puts
 * caret and anchor together, refits the font and tells the form. Keys come in through EditKey: a
 * printable character is mapped by Typed, checked by Accepts and put in by Insert, while editing
 * keys move the caret through MoveCaret or rebuild chars_ and call Store. The selection is
 * whatever lies between anchor_ and caret_.
 */
#include "platform/form/edit.h"

#include <algorithm>

#include "platform/form/font_metrics.h"
#include "platform/text/text.h"

namespace tv::form {
namespace {

// The character the view shows for each character of a password field.
constexpr char32_t kMaskChar = U'•';

// Characters below space and DEL (0x7F) are not typed text, so EditKey hands them to its key
// switch.
bool Printable(char32_t ch) { return ch >= 0x20 && ch != 0x7F; }

// The decimal separator a key stands for: on the Russian layout the keys of "." and "," type "ю" and "б"
// ("Ю" and "Б" with Shift or Caps Lock). 0 for any other character.
char32_t SeparatorKey(char32_t ch) {
  switch (ch) {
    case U'.':
    case U'ю':
    case U'Ю':
      return U'.';
    case U',':
    case U'б':
    case U'Б':
      return U',';
    default:
      return 0;
  }
}

}  // namespace

void Edit::Store(std::u32string chars, int caret) {
  chars_ = std::move(chars);
  text_ = text::Encode(chars_);
  // Caret and anchor get one value, so every Store clears the selection; the clamp keeps the caret
  // within 0..Length.
  caret_ = anchor_ = std::clamp(caret, 0, Length());
  // The font is refitted before Changed, so the repaint already uses the new size.
  FitFont();
  Changed();
}

void Edit::SetShrinkLimit(double smallest) {
  shrink_limit_ = std::max(0.0, smallest);
  // Shrinking always starts from this size, recorded now: the font's own size, or the kind's
  // default when that size is 0. A later, already shrunk font never becomes the start.
  full_size_ = GetFont().size > 0 ? GetFont().size : DefaultFontPx(GetKind());
  FitFont();
}

void Edit::FitFont() {
  if (shrink_limit_ <= 0) return;
  const std::string shown = DisplayText();
  const double room = Width() - 2 * kTextMargin;
  Font font = GetFont();
  // Whole points, as the view paints at a whole pixel size.
  for (font.size = full_size_; font.size - 1 >= shrink_limit_; font.size -= 1) {
    if (TextWidth(shown, font, DefaultFontPx(GetKind())) <= room) break;
  }
  SetFont(std::move(font));
}

void Edit::SetText(std::string text) {
  std::u32string chars = text::Decode(text);
  // The maximum length also cuts text that is set directly: with MaxLength 4, "12345" becomes
  // "1234".
  if (max_length_ > 0 && static_cast<int>(chars.size()) > max_length_) chars.resize(max_length_);
  int end = static_cast<int>(chars.size());
  Store(std::move(chars), end);
}

void Edit::SetCaretPosition(int pos) { MoveCaret(pos, false); }

int Edit::SelStart() const { return std::min(caret_, anchor_); }
int Edit::SelLength() const { return std::abs(caret_ - anchor_); }

void Edit::SetSelStart(int pos) { MoveCaret(pos, false); }

void Edit::SetSelLength(int len) {
  int start = SelStart();
  anchor_ = start;
  // With Length 5, SelStart 3 and len 10, the caret goes to 5 and SelLength becomes 2. A negative
  // len selects nothing.
  caret_ = std::clamp(start + std::max(0, len), 0, Length());
  Changed();
}

void Edit::SelectAll() {
  anchor_ = 0;
  caret_ = Length();
  Changed();
}

std::string Edit::SelText() const { return text::Encode(chars_.substr(SelStart(), SelLength())); }

void Edit::DeleteSelection() {
  // With nothing selected, the text stays as it is and the form is not told.
  if (SelLength() == 0) return;
  std::u32string chars = chars_;
  int start = SelStart();
  chars.erase(start, SelLength());
  Store(std::move(chars), start);
}

void Edit::MoveCaret(int pos, bool extend) {
  caret_ = std::clamp(pos, 0, Length());
  if (!extend) anchor_ = caret_;
  Changed();
}

void Edit::SetPassword(bool v) { Assign(password_, v); }

void Edit::SetFilterChar(std::string chars) {
  // The decoded copy is what Accepts searches one character at a time.
  filter_chars_ = text::Decode(chars);
  Assign(filter_, std::move(chars));
}

// A negative maximum becomes 0, which means unlimited.
void Edit::SetMaxLength(int n) { Assign(max_length_, std::max(0, n)); }
void Edit::SetTextPrompt(std::string prompt) { Assign(prompt_, std::move(prompt)); }
void Edit::SetReadOnly(bool v) { Assign(read_only_, v); }
void Edit::SetAlign(TextAlign a) { Assign(align_, a); }

std::string Edit::DisplayText() const {
  if (!password_) return text_;
  // There is one mask per character, not per encoded byte.
  return text::Encode(std::u32string(chars_.size(), kMaskChar));
}

bool Edit::Accepts(char32_t ch) const {
  if (!Printable(ch)) return false;
  return filter_chars_.empty() || filter_chars_.find(ch) != std::u32string::npos;
}

char32_t Edit::Typed(char32_t ch) const {
  // Example: with filter "0123456789," the key "ю" maps to '.', which the filter lacks, so ',' is
  // entered.
  if (filter_chars_.empty() || Accepts(ch)) return ch;
  const char32_t separator = SeparatorKey(ch);
  if (separator == 0) return ch;
  if (filter_chars_.find(separator) != std::u32string::npos) return separator;
  const char32_t other = separator == U'.' ? U',' : U'.';
  return filter_chars_.find(other) != std::u32string::npos ? other : ch;
}

void Edit::Insert(char32_t ch) {
  std::u32string chars = chars_;
  int start = SelStart();
  chars.erase(start, SelLength());
  // The selection is removed before the length check, so a full field still takes a character
  // typed over a selection. With MaxLength 4, "1234" and "23" selected, typing x gives "1x4". The
  // erase works on a copy, so a refused character leaves the selection in place.
  if (max_length_ > 0 && static_cast<int>(chars.size()) >= max_length_) return;
  chars.insert(chars.begin() + start, ch);
  Store(std::move(chars), start + 1);
}

void Edit::EditKey(int& key, char32_t& ch, unsigned shift) {
  // Because the key and character are consumed here, the form's key handler never sees a printable
  // character, whether it was taken or not.
  if (Printable(ch)) {
    // A typed character belongs to the field whether it is taken or refused by the filter or the length.
    if (const char32_t typed = Typed(ch); !read_only_ && Accepts(typed)) Insert(typed);
    key = 0;
    ch = 0;
    return;
  }
  const bool extend = (shift & kShift) != 0;
  switch (key) {
    case vk::Left:
      // Left or Right without Shift first collapses a selection to one of its ends instead of
      // moving the caret past it.
      if (!extend && SelLength() > 0) MoveCaret(SelStart(), false);
      else MoveCaret(caret_ - 1, extend);
      break;
    case vk::Right:
      if (!extend && SelLength() > 0) MoveCaret(SelStart() + SelLength(), false);
      else MoveCaret(caret_ + 1, extend);
      break;
    case vk::Home:
      MoveCaret(0, extend);
      break;
    case vk::End:
      MoveCaret(Length(), extend);
      break;
    case vk::Backspace:
      // In a read-only field, Backspace and Delete are still consumed but change nothing.
      if (read_only_) break;
      if (SelLength() > 0) {
        DeleteSelection();
      } else if (caret_ > 0) {
        std::u32string chars = chars_;
        chars.erase(caret_ - 1, 1);
        Store(std::move(chars), caret_ - 1);
      }
      break;
    case vk::Delete:
      if (read_only_) break;
      if (SelLength() > 0) {
        DeleteSelection();
      } else if (caret_ < Length()) {
        std::u32string chars = chars_;
        chars.erase(caret_, 1);
        Store(std::move(chars), caret_);
      }
      break;
    default:
      // Keys not listed return with key and ch unchanged, which leaves them to the form.
      return;
  }
  key = 0;
  ch = 0;
}

void Edit::ApplyDesign(const Design& d) {
  Control::ApplyDesign(d);
  if (d.password) SetPassword(*d.password);
  if (d.filter) SetFilterChar(*d.filter);
  if (d.max_length) SetMaxLength(*d.max_length);
  if (d.prompt) SetTextPrompt(*d.prompt);
  if (d.read_only) SetReadOnly(*d.read_only);
  if (d.align) SetAlign(*d.align);
  // The shrink limit is set after Control::ApplyDesign, so the size it records is the font as the
  // design leaves it. The text comes last so that the maximum length and the font fitting both
  // apply to it.
  if (d.shrink_limit) SetShrinkLimit(*d.shrink_limit);
  if (d.text) SetText(*d.text);
}

std::optional<std::string> Edit::Property(std::string_view prop) const {
  if (prop == "Text") return text_;
  if (prop == "DisplayText") return DisplayText();
  if (prop == "SelStart") return std::to_string(SelStart());
  if (prop == "SelLength") return std::to_string(SelLength());
  if (prop == "SelText") return SelText();
  if (prop == "CaretPosition") return std::to_string(caret_);
  if (prop == "Password") return BoolText(password_);
  if (prop == "FilterChar") return filter_;
  if (prop == "MaxLength") return std::to_string(max_length_);
  if (prop == "TextPrompt") return prompt_;
  if (prop == "ReadOnly") return BoolText(read_only_);
  // Names an edit does not know, such as Visible or X, fall through to the base control.
  return Control::Property(prop);
}

}  // namespace tv::form
