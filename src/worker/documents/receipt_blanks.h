#pragma once
// Numbered receipt blanks: the blanks template holds one page of four blanks (two numbers); a batch is
// that page copied once per pair of numbers, one under another with page breaks, so that the whole batch
// is one workbook and one print job.

#include <cstdint>
#include <string>

#include "platform/office/worksheet.h"

namespace tv::worker {

inline constexpr const char* kBlankTemplate = "kvit.xlsx";
// The rows of one page of blanks.
inline constexpr int kBlankPageRows = 60;

// The pages a range prints: pairs from `first` on while the pair's first number is below `last`.
std::int64_t BlankPages(std::int64_t first, std::int64_t last);
// "000007"; longer numbers in full.
std::string BlankNumber(std::int64_t n);
// The organisation on every blank and the numbers first, first + 1, ... on `pages` pages.
void FillBlanks(office::Worksheet& sheet, const std::string& organisation, std::int64_t first, std::int64_t pages);

}  // namespace tv::worker
