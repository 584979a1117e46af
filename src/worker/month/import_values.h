#pragma once
// What the imports of money files say of a value they cannot take, in the operator's words, and the
// bounds they share with the card: an amount is finite, in whole kopecks and within the money columns.

#include <exception>
#include <optional>
#include <string>

namespace tv::worker {

// what: "дата оплаты". Empty: "... не указана"; a day the calendar lacks (31.02.2025): named as such; else
// "... не читается".
std::string BadDateNote(const std::string& what, const std::string& date);

// A number a workbook gave as an amount: the card's bounds, or why not ("сумма "150.505" не в целых копейках").
// what: the column's header.
std::optional<std::string> AmountRefusal(const std::string& what, double amount);

// The exception a month's guard raises while the month is being closed.
inline constexpr const char* kMonthClosedException = "TV_MONTH_CLOSED";

// What a load refused by the database tells the operator instead of the engine's text: another
// workstation writing the same accounts, the month being closed, the connection lost; anything else as
// it was thrown.
std::string ImportFailureText(const std::exception& e);
// Whether the database refused a write because the month is being closed.
bool IsMonthClosedRefusal(const std::exception& e);

}  // namespace tv::worker
