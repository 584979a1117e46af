/*
 * Adds a text and a checked state to Control. Both are readable by property name, the state as
 * "True" or "False" and as the default property; any other name falls through to Control.
 */
#pragma once
// A check box with its text. Own editing: Space toggles it.

#include <string>

#include "platform/form/control.h"

namespace tv::form {

class CheckBox : public Control {
 public:
  explicit CheckBox(std::string name) : Control(std::move(name), Kind::CheckBox) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  bool IsChecked() const { return checked_; }
  void SetIsChecked(bool v);

  void EditKey(int& key, char32_t& ch, unsigned shift) override;
  void ApplyDesign(const Design& d) override;
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "IsChecked"; }

 private:
  std::string text_;
  bool checked_ = false;
};

}  // namespace tv::form
