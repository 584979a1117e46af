#pragma once
// The text a user sees for a number in a cell: the cell's number format (built-in id or custom code)
// applied with the workstation's conventions (decimal comma, non-breaking space between thousands,
// dates "dd.mm.yyyy", Russian month and weekday names).

#include <string>
#include <string_view>

namespace tv::office {

// The format code of a built-in number format id, as the Russian edition of the spreadsheet
// application shows it; ids without a built-in code give "General".
std::string BuiltinFormatCode(int id);

// Formats a cell's number with a format code. date1904 selects the workbook's 1904 date system.
std::string FormatNumber(double value, std::string_view code, bool date1904 = false);

// Whether a format code shows its number as a date or a time.
bool IsDateFormat(std::string_view code);

// The shortest text that reads back as the same double, with a point: how numbers are stored in files.
std::string NumberToStored(double value);

}  // namespace tv::office
