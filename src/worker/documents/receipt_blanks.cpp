#include "worker/documents/receipt_blanks.h"

#include <algorithm>
#include <cstdio>

#include "platform/office/text_fit.h"

namespace tv::worker {

namespace {

constexpr int kBlankRows = 15;   // one blank
constexpr int kOrganisationColumn = 3;
constexpr int kNumberRow = 6, kNumberColumn = 7;
constexpr int kKindColumn = 2, kOrganisationLastColumn = 8;
constexpr int kTop = 1;  // vertical alignment
// The organisation's bold 11 points, its letters a tenth wider than the regular ones.
constexpr double kOrganisationFont = 12.1;
// The blank's empty rows between its lines, from its top, and the least height each keeps.
constexpr int kGapRows[] = {1, 4, 6, 8, 10, 13};
constexpr double kLeastGap = 2;

// The organisation wraps over its cells and its row grows to hold it; the blank's empty rows give up the
// room it takes, so that four blanks still make one page.
void FitOrganisation(office::Worksheet& sheet, int top) {
  office::Range name = sheet.Range(top, kOrganisationColumn, top, kOrganisationLastColumn);
  const double have = sheet.RowHeight(top);
  office::FitBlock(sheet, name, kOrganisationFont);
  sheet.Cells(top, kKindColumn).VerticalAlignment(kTop);  // "ИЗВЕЩЕНИЕ" level with the name's first line
  double taken = sheet.RowHeight(top) - have;
  for (int gap : kGapRows) {
    if (taken <= 0) break;
    const double height = sheet.RowHeight(top + gap);
    const double given = std::min(taken, height - kLeastGap);
    if (given <= 0) continue;
    sheet.SetRowHeight(top + gap, height - given);
    taken -= given;
  }
}

}  // namespace

std::int64_t BlankPages(std::int64_t first, std::int64_t last) { return last > first ? (last - first + 1) / 2 : 0; }

std::string BlankNumber(std::int64_t n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%06lld", static_cast<long long>(n));
  return buffer;
}

void FillBlanks(office::Worksheet& sheet, const std::string& organisation, std::int64_t first, std::int64_t pages) {
  for (int blank = 0; blank < 4; ++blank) {
    sheet.Cells(1 + blank * kBlankRows, kOrganisationColumn) = organisation;
    FitOrganisation(sheet, 1 + blank * kBlankRows);
  }
  for (std::int64_t page = 1; page < pages; ++page) {
    const int top = static_cast<int>(page) * kBlankPageRows;
    sheet.CopyRows(1, kBlankPageRows, top + 1);
    sheet.AddRowBreak(top);
  }
  for (std::int64_t page = 0; page < pages; ++page) {
    const int top = static_cast<int>(page) * kBlankPageRows;
    const std::int64_t n = first + 2 * page;
    for (int blank = 0; blank < 4; ++blank)
      sheet.Cells(top + blank * kBlankRows + kNumberRow, kNumberColumn) = BlankNumber(blank < 2 ? n : n + 1);
  }
}

}  // namespace tv::worker
