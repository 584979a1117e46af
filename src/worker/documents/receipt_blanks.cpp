#include "worker/documents/receipt_blanks.h"

#include <cstdio>

namespace tv::worker {

namespace {

constexpr int kBlankRows = 15;   // one blank
constexpr int kOrganisationColumn = 3;
constexpr int kNumberRow = 6, kNumberColumn = 7;

}  // namespace

std::int64_t BlankPages(std::int64_t first, std::int64_t last) { return last > first ? (last - first + 1) / 2 : 0; }

std::string BlankNumber(std::int64_t n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%06lld", static_cast<long long>(n));
  return buffer;
}

void FillBlanks(office::Worksheet& sheet, const std::string& organisation, std::int64_t first, std::int64_t pages) {
  for (int blank = 0; blank < 4; ++blank) sheet.Cells(1 + blank * kBlankRows, kOrganisationColumn) = organisation;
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
