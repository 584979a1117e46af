#pragma once
// A text job drawn as PDF on A4 sheets in a fixed-width font. Each page keeps the job's grid: the font
// size is the largest at which a line of the format's columns fits across the printable width and the
// page length's lines fit down its height, so the columns the text was composed for never wrap or spill,
// whatever the printer. The PDF itself is what goes to the printer: no print-server text filter, with
// its own fonts and character widths, comes between.

#include <string>

#include "platform/print/text_pages.h"

namespace tv::print {

// The font the pages are drawn in (package fonts-dejavu-core): fixed-width, with Cyrillic, "№" and "³".
inline constexpr const char* kTextFont = "DejaVu Sans Mono";

// Throws PrintError when the job has no page or the font found is not fixed-width.
std::string RenderPdf(const TextJob& job, const std::string& title);

}  // namespace tv::print
