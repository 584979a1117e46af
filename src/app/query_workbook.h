#pragma once
// The rows of a query written as a workbook a company would bring: one sheet, the query's column names in
// row 1, a number as a number cell, a text "dd.mm.yyyy" as a date cell, any other text as text. The
// driver's "sqlbook" makes the first load's workbooks with it.

#include <filesystem>

#include "platform/value/row_source.h"

namespace tv::app {

// Throws std::runtime_error when the file cannot be written.
void WriteQueryWorkbook(const std::filesystem::path& file, const ResultSet& rows);

}  // namespace tv::app
