#pragma once
// A one-line input field: text, caret and selection (counted in characters), password masking, a
// character filter, a maximum length, the prompt shown while empty, read-only.
//
// Own editing (after the field's OnKeyDown, while it still has the focus): a typed character replaces the
// selection or goes in at the caret; Backspace, Delete, Left, Right, Home, End (with Shift: extend the
// selection) are used and consumed. Enter, Esc, Up, Down, Tab, PageUp, PageDown and the function keys are
// left to the form's key handler.

#include <string>

#include "platform/form/control.h"

namespace tv::form {

class Edit : public Control {
 public:
  explicit Edit(std::string name) : Edit(std::move(name), Kind::Edit) {}

  const std::string& Text() const { return text_; }
  // Replaces the text; the caret goes to its end and the selection is cleared.
  void SetText(std::string text);
  void Clear() { SetText({}); }
  int Length() const { return static_cast<int>(chars_.size()); }

  // Caret and selection: the selection runs from SelStart over SelLength characters; the caret is at one
  // of its ends (the far end when the selection was extended with Shift).
  int CaretPosition() const { return caret_; }
  void SetCaretPosition(int pos);  // clears the selection
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int pos);  // clears the selection, caret there
  void SetSelLength(int len);  // from SelStart
  void SelectAll();
  void GoToTextEnd() { SetCaretPosition(Length()); }
  std::string SelText() const;
  // Deletes the selected characters (the caret goes to where they were).
  void DeleteSelection();

  bool Password() const { return password_; }
  void SetPassword(bool v);
  // Characters a typed key may insert; empty: any.
  const std::string& FilterChar() const { return filter_; }
  void SetFilterChar(std::string chars);
  int MaxLength() const { return max_length_; }  // 0: unlimited
  void SetMaxLength(int n);
  const std::string& TextPrompt() const { return prompt_; }
  void SetTextPrompt(std::string prompt);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool v);
  TextAlign Align() const { return align_; }
  void SetAlign(TextAlign a);
  // A field that holds a long value the operator must read whole (a path): while the text is wider than
  // the field, its font goes down a point at a time from the size it had when this was set, to `smallest`
  // at the least, and back up as the text gets shorter. A text still too wide at `smallest` is shown
  // scrolled to its end, where a path names its file. 0 (the default): the size stays.
  double ShrinkLimit() const { return shrink_limit_; }
  void SetShrinkLimit(double smallest);

  // The text as painted: masked for password fields.
  std::string DisplayText() const;
  // Whether a typed character passes the filter.
  bool Accepts(char32_t ch) const;
  // What a typed character enters. A field whose filter takes a decimal separator (a sum, a reading, a
  // date) takes the key of either separator as one, whatever the keyboard's layout: ".", "ю" and "Ю" as
  // ".", "," "б" and "Б" as ","; each as the field's other separator when it takes only that one. So no
  // key a number is typed with is dropped from it. Any other character enters as it is.
  char32_t Typed(char32_t ch) const;

  void EditKey(int& key, char32_t& ch, unsigned shift) override;
  void ApplyDesign(const Design& d) override;
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "Text"; }

 protected:
  Edit(std::string name, Kind kind) : Control(std::move(name), kind) {}

 private:
  void Store(std::u32string chars, int caret);
  void MoveCaret(int pos, bool extend);
  void Insert(char32_t ch);
  void FitFont();

  std::string text_;
  std::u32string chars_;
  int caret_ = 0;
  int anchor_ = 0;  // the other end of the selection; equal to caret_ when nothing is selected
  bool password_ = false;
  std::string filter_;
  std::u32string filter_chars_;
  int max_length_ = 0;
  std::string prompt_;
  bool read_only_ = false;
  TextAlign align_ = TextAlign::Leading;
  double shrink_limit_ = 0;
  double full_size_ = 0;  // the font size the text is shown at while it fits
};

// Where a panel moves on to a field: the keyboard focus with the whole text selected, so typing replaces it.
inline void FocusSelected(Edit& field) {
  field.SetFocus();
  field.SelectAll();
}

}  // namespace tv::form
