#pragma once
// A picture that holds child controls: panels with their caption ("ПАРАМЕТРЫ"), menu tiles, the highlight
// picture of a menu item (drawn over its parent at its opacity), the background, the wait sign.

#include <string>

#include "platform/form/control.h"

namespace tv::form {

class Image : public Control {
 public:
  explicit Image(std::string name) : Control(std::move(name), Kind::Image) {}

  ImageRole Role() const { return role_; }
  void SetRole(ImageRole r);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // A named picture the view knows ("wait", ...); empty for a plain panel.
  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string name);

  void ApplyDesign(const Design& d) override;
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "Visible"; }

 private:
  ImageRole role_ = ImageRole::Panel;
  std::string caption_;
  std::string picture_;
};

}  // namespace tv::form
