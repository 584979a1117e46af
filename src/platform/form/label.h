#pragma once
// A text on the form: captions, command labels ("Найти"), the clock, the key legend (lines separated by
// line feeds).

#include <string>

#include "platform/form/control.h"

namespace tv::form {

class Label : public Control {
 public:
  explicit Label(std::string name) : Control(std::move(name), Kind::Label) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  TextAlign Align() const { return align_; }
  void SetAlign(TextAlign a);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool v);

  void ApplyDesign(const Design& d) override;
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "Text"; }

 private:
  std::string text_;
  TextAlign align_ = TextAlign::Leading;
  bool word_wrap_ = false;
};

}  // namespace tv::form
