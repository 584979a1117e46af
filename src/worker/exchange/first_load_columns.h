#pragma once
// The columns of a first load's workbook found by their headers in row 1, in whatever order the sheet
// has them: a workbook saved again with two columns swapped is read as it was, and one that lacks a
// column its kind reads (or names it in a way no header of that column is written) is refused before
// any row is read.

#include <optional>
#include <string>

#include "worker/exchange/first_load_month.h"
#include "worker/exchange/input_workbook.h"

namespace tv::worker {

// Finds each column the kind reads by its header and tells the book where it stands; the column of
// notes is the one headed "Ошибки", or else the first one past the headers. The refusal in the
// operator's words when a column is missing or named twice; nothing when the book can be read.
std::optional<std::string> UseFirstLoadHeaders(InputWorkbook& book, FirstLoadKind kind);

}  // namespace tv::worker
