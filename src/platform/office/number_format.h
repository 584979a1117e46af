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

// A number as a program reading the sheet takes it into a text: a date or a time as its format shows it,
// any other number by its value whole, whatever way the format shows it (every digit, no exponent, no
// trailing zeros, the workstation's decimal comma before a fraction): 771234567890 shown "7,71235E+11" by
// General, 1234 shown "1234,0". Digits a format pads in front of a whole number are kept: 105012345 shown
// "0105012345" by "0000000000" is read so.
std::string NumberValueText(double value, std::string_view code, bool date1904 = false);

// Whether a format code shows its number as a date or a time.
bool IsDateFormat(std::string_view code);

// The shortest text that reads back as the same double, with a point: how numbers are stored in files.
std::string NumberToStored(double value);

}  // namespace tv::office
