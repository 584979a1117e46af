#pragma once
// What the list documents share: alignment and line codes, the first day of a month, amounts in whole
// kopecks, and the frame round a list's rows.

#include <chrono>
#include <string_view>

#include "data/period_code.h"
#include "platform/office/worksheet.h"

namespace tv::worker {

inline constexpr int kGeneral = 1, kLeft = 2, kCentre = 3, kRight = 4;  // horizontal alignment
inline constexpr int kVerticalTop = 1, kVerticalCentre = 2;
inline constexpr int kNoLine = 0, kContinuous = 1;  // border line style
// The rows a buf.xls sheet holds; the converter drops the rest without a word.
inline constexpr int kXlsRows = 65536;

std::chrono::year_month_day FirstDayOf(const data::PeriodCode& month);

// An amount rounded to whole kopecks: what a cell shows, and what amounts compare by (a balance shown as
// 3000,00 is 3000).
double Kopecks(double amount);

// The last six of a twelve-month consumption history when nothing was consumed in them.
inline constexpr std::string_view kNothingForSixMonths = "0,0,0,0,0,0,";

// Rows from `first` to `last` as tall as their texts. The height is written into the sheet, since the
// converter keeps a row without one at the standard height whatever it holds.
void FitRows(office::Worksheet& sheet, int first, int last);

// Thin borders over the rows from 6 to `last` between the two columns. A list with no row frames its
// caption row 5 and the empty row 6, so that the printed table still closes.
void FrameRows(office::Worksheet& sheet, int last, int first_column, int last_column);

}  // namespace tv::worker
