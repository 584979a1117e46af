#pragma once
// How wide a text is painted: the advance widths of the view's two faces (a sans-serif, and a serif for
// "Times New Roman"), regular and bold, and the text size each kind of control takes when its font leaves it
// unset. The view paints unhinted with the same faces, so these widths are what the screen shows; checks that
// run without a window measure with them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/form/control.h"

namespace tv::form {

// The pixel size a control of this kind paints its text at when its font has no size.
int DefaultFontPx(Kind kind);
// The pixel size the font paints at: its own size rounded, or default_px.
int FontPx(const Font& font, int default_px);
// True when the font asks for the serif face (any family naming "times" or "serif", but not "sans").
bool IsSerif(const Font& font);

// The width of one line of UTF-8 text in the font at its size (default_px when unset), plus
// letter_spacing after every character.
double TextWidth(std::string_view utf8, const Font& font, int default_px, double letter_spacing = 0);
// The same in the control's own font and its kind's default size.
double TextWidth(const Control& control, std::string_view utf8);

// The lines a word-wrapped text takes at this width, as the view lays them out: a line break starts a new
// line, words go whole to the next line when they do not fit, and a word wider than the line (a long
// number, a name without blanks) is broken where the width ends. The blanks between words stay with the
// line before the break.
std::vector<std::string> WrapLines(std::string_view utf8, const Font& font, int default_px, double width);
// The same in the control's own font and its kind's default size.
std::vector<std::string> WrapLines(const Control& control, std::string_view utf8, double width);

// A line of text takes about this many times its font's pixel size (the faces' line spacing).
inline constexpr double kLineSpacing = 1.17;

// Inner margin, left and right, of the text in fields, lists and grid cells.
inline constexpr double kTextMargin = 6;

}  // namespace tv::form
