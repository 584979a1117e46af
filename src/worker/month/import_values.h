#pragma once
// What the imports of money files say of a value they cannot take, in the operator's words, over the bound
// they share with the card (platform/value/money.h).

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "data/connections.h"

#include "data/field_refusals.h"

namespace tv::worker {

// what: "дата оплаты". Empty: "... не указана"; a day the calendar lacks (31.02.2025): named as such; else
// "... не читается", with the shape the file's dates take (shape: "дд.мм.гггг", the bank's "дд-мм-гггг").
std::string BadDateNote(const std::string& what, const std::string& date, const std::string& shape = "дд.мм.гггг");

// The years a file's dates may fall in (a birth, a meter's installation), the same as the card's: the
// calendar's real days of those years only, so that a serial day of -1 or 1e300, or a year 1800, is no date.
inline constexpr int kFirstFileYear = data::kFirstDateYear, kLastFileYear = data::kLastDateYear;
// The years a payment a file brings may be dated in.
inline constexpr int kFirstPaymentYear = 1990, kLastPaymentYear = 2100;
bool WithinYears(std::chrono::year_month_day day, int first, int last);
// Why a payment's date is refused, or nothing when it lies within the payment years. what: "дата оплаты";
// written: as the file gives it. Gives "дата оплаты "05.12.1800" вне пределов: с 01.01.1990 по 31.12.2100".
std::optional<std::string> PaymentDateRefusal(const std::string& what, const std::string& written,
                                              std::chrono::year_month_day day);

// Why a value a file gives as money is refused, naming it as the file writes it (`written`): not a number,
// beyond the one bound of amounts, not in whole kopecks, or, for a payment, not above zero; nothing when it
// is taken. what: "сумма", "Значение поля \"Сумма\"". Gives "сумма \"150,505\" не в целых копейках".
std::optional<std::string> AmountRefusal(const std::string& what, const std::string& written, double value,
                                         bool payment = false);
// The same for a quantity (a volume, a reading): whole thousandths within the one bound of quantities.
std::optional<std::string> QuantityRefusal(const std::string& what, const std::string& written, double value);
// An amount a file writes as text ("150,50", "-12.5"), read without exponents: the number, or nothing for a
// text that is no number. Every load reads a number's text by this one rule, so that "1e5" or "2E+05" is
// no number in any file, as the bank's and the cash centre's files always had it.
std::optional<double> ReadAmountText(const std::string& written);
// A number for a text column, as the shortest plain decimal that reads back as the same value: "100000",
// "0.5", "-30.25", never "1e+05", which no load reads back and the bank's registers would carry on.
std::string PlainDecimal(double value);

// The rows a load leaves unread below the row it ends at (rows: in order, holding anything), told so that
// nothing is left unread without a word: "строки 9-12, 15 после пустой строки 8 не загружены"; when the
// row it ends at holds something itself (rows then start with it), "строки 8-12 не загружены: загрузка
// кончается на строке 8, " + why (why: "в ней нет номера лицевого счета"). Empty when rows is.
std::string UnreadRowsText(int end_row, const std::vector<int>& rows, const std::string& why);

// The exception a month's guard raises while the month is being closed.
inline constexpr const char* kMonthClosedException = "TV_MONTH_CLOSED";

// What a load refused by the database tells the operator instead of the engine's text: a full disk with its
// folder (db: the databases written), another workstation writing the same accounts, the month being
// closed, the connection lost; the program's own refusals as they were thrown; anything else a Russian
// headline of its kind, its own text on standard error.
std::string ImportFailureText(const std::exception& e, data::Connections& db);
// Whether the database refused a write because the month is being closed.
bool IsMonthClosedRefusal(const std::exception& e);

}  // namespace tv::worker
