#pragma once
// What a field refuses of a value the operator typed, in words naming the field by its caption, and the
// bounds every place that takes such a value shares (the card, the books, the loads): the years a date may
// fall in and the most residents an account may have. The value is quoted by its first characters.
//
//   if (auto refusal = data::DateRefusal("Дата рождения", typed)) { p.Refuse(*refusal); return false; }
//   const std::string kept = *data::KeptDate(typed);  // "01.02.1990" for "1,2,1990"

#include <optional>
#include <string>
#include <string_view>

namespace tv::data {

// The years a date the program keeps may fall in (a birth, a meter's installation, a service's start, a
// file's day): the calendar's real days of those years only, so a year 1800 or 9999 is no date.
inline constexpr int kFirstDateYear = 1900, kLastDateYear = 2100;
// The most residents an account may have: the charges by norm multiply by them.
inline constexpr int kMostResidents = 999;
// The coefficient of a service none is given for: the one a service added on the card starts with, and the
// one a services workbook's row with an empty coefficient takes.
inline constexpr const char* kNewServiceFactor = "1";

// A typed date as it is kept, "dd.mm.yyyy": one-digit day and month, "," for ".", a two-digit year read
// in the window around the current year; nothing when it is no real day within the years above.
std::optional<std::string> KeptDate(std::string_view typed);
// Why the text is no date the program keeps: "Значение поля "Дата рождения" "31.02.2026" не дата: такого дня
// в календаре нет", "... "12345" не дата: нужна дата вида дд.мм.гггг", "... "01.01.1800" вне пределов дат:
// с 01.01.1900 по 31.12.2100"; nothing for a date.
std::optional<std::string> DateRefusal(std::string_view caption, std::string_view typed);

// Residents as they are kept, a whole number from 0 to kMostResidents without leading zeros ("007" as "7");
// nothing for anything else.
std::optional<std::string> KeptResidents(std::string_view typed);
// "Значение поля "Количество проживающих" "12345" не целое число от 0 до 999"; nothing for residents.
std::optional<std::string> ResidentsRefusal(std::string_view caption, std::string_view typed);

// A taxpayer number: 10 digits (an organisation) or 12 (a person). Empty is no number and is not refused:
// "Значение поля "ИНН" "12345" не ИНН: в нём 10 или 12 цифр".
std::optional<std::string> InnRefusal(std::string_view caption, std::string_view typed);

// A reading or another quantity typed with a point or a comma: a plain decimal (no sign, no exponent), whole
// thousandths within the one bound of quantities (platform/value/money.h). Nothing when it is one, else
// "... "1.2.3" не число", "... больше наибольшего допустимого 99 999 999,999", "... не в целых тысячных".
std::optional<std::string> QuantityRefusal(std::string_view caption, std::string_view typed);
// A typed number's value (either separator) as above, whatever its size; nothing for a text that is none.
std::optional<double> TypedNumber(std::string_view typed);
// A typed quantity's value (either separator); nothing for a text QuantityRefusal refuses.
std::optional<double> TypedQuantity(std::string_view typed);
// A factor (a service's coefficient): a plain decimal as above within the same bound, in any fraction.
std::optional<std::string> FactorRefusal(std::string_view caption, std::string_view typed);

}  // namespace tv::data
