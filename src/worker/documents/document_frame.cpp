/*
 * Helpers the list documents share: the first day of a period's month, rounding to two decimals,
 * row heights fitted to text, and the border round a list's rows.
 */
#include "worker/documents/document_frame.h"

#include "platform/os/decimal_round.h"

namespace tv::worker {

std::chrono::year_month_day FirstDayOf(const data::PeriodCode& month) {
  namespace chr = std::chrono;
  return chr::year{month.Year()} / chr::month{static_cast<unsigned>(month.Month())} / chr::day{1};
}

double Kopecks(double amount) { return os::Round(amount, 2); }

void FitRows(office::Worksheet& sheet, int first, int last) {
  for (int row = first; row <= last; ++row) {
    sheet.AutoFitRow(row);
    sheet.SetRowHeight(row, sheet.RowHeight(row));
  }
}

void FrameRows(office::Worksheet& sheet, int last, int first_column, int last_column) {
  constexpr int kFirstRow = 6;
  // With no rows (last below 6, say 5) the border covers rows 5 to 6. With last 10 it covers rows
  // 6 to 10.
  const int first = last < kFirstRow ? kFirstRow - 1 : kFirstRow;
  sheet.Range(first, first_column, last < kFirstRow ? kFirstRow : last, last_column).Borders().LineStyle(kContinuous);
}

}  // namespace tv::worker
