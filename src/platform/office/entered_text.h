#pragma once
// What a text written into a cell reads as, the way a spreadsheet program takes a typed entry in the
// workstation's format: "2840,40", "1 234,5", "12,50%", "7" and "01.03.2025" are numbers (dates are day
// numbers), each with the number format that shows it exactly as it was written. Texts that look like
// identifiers stay texts: a leading zero ("007"), a bare digit string of kLongDigits digits or more
// (account numbers, INN, KPP, SNILS, phones, postal indexes), anything with other characters.

#include <optional>
#include <string>
#include <string_view>

namespace tv::office {

inline constexpr size_t kLongDigits = 5;

struct EnteredNumber {
  double value;
  std::string format;  // "0", "0.00", "#,##0.000", "0.00%", "dd.mm.yyyy"
};

// Nothing when the text stays a text. date1904 selects the workbook's 1904 day numbers.
std::optional<EnteredNumber> ReadEnteredNumber(std::string_view text, bool date1904 = false);

// Whether a number shown by a format reads as the text written: the group separator may be a plain or
// a no-break space.
bool ShowsAs(std::string_view shown, std::string_view text);

}  // namespace tv::office
