#pragma once
// What the list documents share: alignment and line codes, the first day of a month, and the frame
// round a list's rows.

#include <chrono>

#include "data/period_code.h"
#include "platform/office/worksheet.h"

namespace tv::worker {

inline constexpr int kLeft = 2, kCentre = 3, kRight = 4;
inline constexpr int kContinuous = 1;
// The rows a buf.xls sheet holds; the converter drops the rest without a word.
inline constexpr int kXlsRows = 65536;

std::chrono::year_month_day FirstDayOf(const data::PeriodCode& month);

// Rows from `first` to `last` as tall as their texts. The height is written into the sheet, since the
// converter keeps a row without one at the standard height whatever it holds.
void FitRows(office::Worksheet& sheet, int first, int last);

// Thin borders over the rows from 6 to `last` between the two columns. A list with no row frames its
// caption row 5 and the empty row 6, so that the printed table still closes.
void FrameRows(office::Worksheet& sheet, int last, int first_column, int last_column);

}  // namespace tv::worker
