#pragma once
// The look of the window in one place: the palette around the screen colours the program itself sets, and the
// two faces it draws with (a serif close to Times New Roman for owner-drawn texts, a sans-serif elsewhere).

#include <QColor>
#include <QFont>

namespace tv::view::theme {

// The program's own screen colours (ARGB).
inline const QColor kLightCyan{0xE0, 0xFF, 0xFF};
inline const QColor kLightCoral{0xF0, 0x80, 0x80};
inline const QColor kDimGrey{0x69, 0x69, 0x69};

// The frame around them: a calm dark slate, so that light cyan text reads well on every surface.
inline const QColor kScreenTop{0x1B, 0x27, 0x33};
inline const QColor kScreenBottom{0x12, 0x1A, 0x23};
inline const QColor kPanel{0x24, 0x33, 0x42};
inline const QColor kPanelBorder{0x3E, 0x56, 0x6B};
inline const QColor kPanelCaption{0x2C, 0x40, 0x52};
inline const QColor kField{0x15, 0x1F, 0x29};
inline const QColor kFieldBorder{0x4A, 0x64, 0x7A};
inline const QColor kFieldFocus{0x7F, 0xD6, 0xE0};
inline const QColor kText{0xE6, 0xEE, 0xF2};
inline const QColor kMutedText{0x8F, 0xA3, 0xB3};
inline const QColor kSelection{0x2F, 0x6F, 0x8C};
inline const QColor kHighlight{0x4F, 0xB3, 0xC4};
inline const QColor kGridLine{0x33, 0x47, 0x59};

// Pixel sizes, since the form's sizes are in logical pixels as well.
QFont Serif(int pixel_size, bool bold = false);
QFont Sans(int pixel_size, bool bold = false);

}  // namespace tv::view::theme
