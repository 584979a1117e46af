/*
 * Holds a picture's role, caption and picture name; the design's text fills the caption, and the
 * Caption and Text properties both read it.
 */
#include "platform/form/image.h"

namespace tv::form {

void Image::SetRole(ImageRole r) { Assign(role_, r); }
void Image::SetCaption(std::string caption) { Assign(caption_, std::move(caption)); }
void Image::SetPicture(std::string name) { Assign(picture_, std::move(name)); }

void Image::ApplyDesign(const Design& d) {
  Control::ApplyDesign(d);
  if (d.role) role_ = *d.role;
  if (d.text) caption_ = *d.text;
  if (d.picture) picture_ = *d.picture;
}

std::optional<std::string> Image::Property(std::string_view prop) const {
  if (prop == "Caption" || prop == "Text") return caption_;
  if (prop == "Picture") return picture_;
  return Control::Property(prop);
}

}  // namespace tv::form
