#pragma once
// A time field: holds a time of day and shows it in the long time format "hh:mm:ss".

#include <string>

#include "platform/form/control.h"

namespace tv::form {

class TimeEdit : public Control {
 public:
  explicit TimeEdit(std::string name) : Control(std::move(name), Kind::TimeEdit) {}

  int Hour() const { return seconds_ / 3600; }
  int Minute() const { return seconds_ / 60 % 60; }
  int Second() const { return seconds_ % 60; }
  void SetTime(int hour, int minute, int second);
  // Sets the current local time.
  void SetNow();
  std::string Text() const;  // "hh:mm:ss"

  void ApplyDesign(const Design& d) override;
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "Text"; }

 private:
  int seconds_ = 0;
};

}  // namespace tv::form
