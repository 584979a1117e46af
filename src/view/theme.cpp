#include "view/theme.h"

namespace tv::view::theme {
namespace {

QFont Face(const char* family, QFont::StyleHint hint, int pixel_size, bool bold) {
  QFont font(QString::fromLatin1(family));
  font.setStyleHint(hint, QFont::PreferAntialias);
  font.setPixelSize(pixel_size > 0 ? pixel_size : 1);
  // Unhinted advances grow with the size alone, so the form model's width table (font_metrics.h) measures
  // what is painted, at every scale of the window.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont Serif(int pixel_size, bool bold) { return Face("Liberation Serif", QFont::Serif, pixel_size, bold); }

QFont Sans(int pixel_size, bool bold) { return Face("DejaVu Sans", QFont::SansSerif, pixel_size, bold); }

}  // namespace tv::view::theme
