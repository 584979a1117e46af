/*
 * Turns what file loads meet into the operator's Russian messages: refused dates, amounts and
 * quantities, rows left unread, and database refusals. ReadAmountText and PlainDecimal fix the one
 * plain decimal text that loads read and columns are written in. ImportFailureText tests its cases
 * in a fixed order: full disk, month being closed, conflict or lost connection, then a general
 * logged headline.
 */
#include "worker/month/import_values.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <regex>
#include <string_view>

#include "data/db_error_text.h"
#include "platform/os/full_disk.h"
#include "platform/sql/db_error.h"
#include "platform/text/text.h"
#include "platform/value/money.h"
#include "worker/month/database_room.h"

namespace tv::worker {

std::string BadDateNote(const std::string& what, const std::string& date, const std::string& shape) {
  if (date.empty()) return what + " не указана";
  // Checks the form only: one or two digits, two more, then two to four, separated by points,
  // hyphens or slashes. A date of that shape that failed to read is reported as a day missing from
  // the calendar, e.g. "31.02.2025". "2025-02-31" does not match, so it gets the expected shape
  // instead.
  static const std::regex kDayShape(R"(\d{1,2}[.\-/]\d{1,2}[.\-/]\d{2,4})");
  if (std::regex_match(date, kDayShape))
    return what + " \"" + date + "\" неверна: такого дня в календаре нет. Исправьте дату в файле";
  return what + " \"" + text::Head(date) + "\" не читается: нужна дата вида " + shape;
}

bool WithinYears(std::chrono::year_month_day day, int first, int last) {
  // day.ok() is tested first, so a day the calendar lacks fails even inside the year range.
  return day.ok() && day.year() >= std::chrono::year{first} && day.year() <= std::chrono::year{last};
}

std::optional<std::string> PaymentDateRefusal(const std::string& what, const std::string& written,
                                              std::chrono::year_month_day day) {
  if (WithinYears(day, kFirstPaymentYear, kLastPaymentYear)) return std::nullopt;
  return what + " \"" + text::Head(written) + "\" вне пределов: с 01.01." + std::to_string(kFirstPaymentYear) +
         " по 31.12." + std::to_string(kLastPaymentYear);
}

namespace {

// largest_text: the bound as the operator reads it.
std::string BoundRefusal(const std::string& what, const std::string& written, double value, double largest,
                         const char* largest_text, const char* unit) {
  const std::string named = what + " \"" + text::Head(written) + "\"";
  // The cases are tried in order: not finite, then beyond the bound in either sign, then anything
  // left is blamed on precision. "150,505" as a sum, being finite and within the bound, reads "не
  // в целых копейках".
  if (!std::isfinite(value)) return named + " не число";
  if (std::fabs(value) > largest) return named + " больше наибольшего допустимого " + largest_text;
  return named + " не в целых " + unit;
}

}  // namespace

std::optional<std::string> AmountRefusal(const std::string& what, const std::string& written, double value,
                                         bool payment) {
  if (!IsMoneyAmount(value)) return BoundRefusal(what, written, value, kLargestAmount, "99 999 999,99", "копейках");
  // A payment of zero or less is refused only after it has passed the money check.
  if (payment && value <= 0) return what + " \"" + text::Head(written) + "\" не больше нуля: оплата должна быть больше нуля";
  return std::nullopt;
}

std::optional<std::string> QuantityRefusal(const std::string& what, const std::string& written, double value) {
  if (IsQuantity(value)) return std::nullopt;
  return BoundRefusal(what, written, value, kLargestQuantity, "99 999 999,999", "тысячных");
}

std::optional<double> ReadAmountText(const std::string& written) {
  std::string s(text::Trim(written));
  for (char& c : s)
    if (c == ',') c = '.';
  double value = 0;
  // The fixed format rejects exponents: "1e5" stops after "1", so end falls short and nothing is
  // returned. "150,50" becomes "150.50" and reads as 150.5. A leading "+", an empty text, or
  // "1,234.5" (two points after the comma swap) also gives nothing.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::string PlainDecimal(double value) {
  // Wide enough for the longest plain form of a finite double (the smallest subnormal, 5e-324, takes 326).
  char buf[400];
  // Fixed format with no precision gives the shortest text that reads back as the same value, e.g.
  // 1e5 gives "100000" and 0.1 gives "0.1". A failed write gives an empty string.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string UnreadRowsText(int end_row, const std::vector<int>& rows, const std::string& why) {
  if (rows.empty()) return {};
  std::string spans;
  // Folds runs of consecutive rows into spans: rows 9, 10, 11, 12, 15 give "9-12, 15".
  for (size_t i = 0; i < rows.size();) {
    size_t last = i;
    while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
    spans += (spans.empty() ? "" : ", ") + std::to_string(rows[i]) +
             (last > i ? "-" + std::to_string(rows[last]) : std::string());
    i = last + 1;
  }
  const bool one = rows.size() == 1;
  const std::string unread = std::string(one ? "строка " : "строки ") + spans;
  const std::string not_loaded = one ? " не загружена" : " не загружены";
  // When the first unread row is end_row itself, the "load ends on row" wording with `why` is
  // used. With end_row 8 and rows 8 to 12 it reads "строки 8-12 не загружены: загрузка кончается
  // на строке 8, " followed by why. Otherwise end_row is named as the empty row after which the
  // rest went unread.
  if (rows.front() == end_row)
    return unread + not_loaded + ": загрузка кончается на строке " + std::to_string(end_row) + ", " + why;
  return unread + " после пустой строки " + std::to_string(end_row) + not_loaded;
}

bool IsMonthClosedRefusal(const std::exception& e) {
  // Both must hold: the exception is a DbError and its text contains the month guard's marker. The
  // same text in any other exception type does not count.
  return dynamic_cast<const sql::DbError*>(&e) != nullptr && std::string_view(e.what()).find(kMonthClosedException) !=
                                                                   std::string_view::npos;
}

std::string ImportFailureText(const std::exception& e, data::Connections& db) {
  // The full-disk case is tested first; the engine's own text goes to standard error and the
  // operator is given the folder.
  if (const std::optional<std::string> full = DatabaseDiskFull(db, e)) {
    std::cerr << "tarvelon: the load refused: " << e.what() << '\n';
    return os::FullDiskWords(*full) + ". Ничего не записано; освободите место и загрузите файл ещё раз";
  }
  if (IsMonthClosedRefusal(e))
    return "месяц сейчас закрывается на другом рабочем месте, запись в него запрещена. Когда закрытие "
           "закончится, войдите в программу заново и загрузите файл в новый месяц";
  // Only Conflict and ConnectionLost get their own words here. Any other DbError failure falls
  // through to LoggedFailureWords, like non-database exceptions.
  if (const auto* refused = dynamic_cast<const sql::DbError*>(&e)) {
    switch (refused->Failure()) {
      case sql::DbFailure::Conflict:
        return "другое рабочее место сейчас записывает те же лицевые счета (загружает файл или закрывает месяц). "
               "Ничего не записано; загрузите файл ещё раз, когда та работа закончится";
      case sql::DbFailure::ConnectionLost:
        return "связь с базой данных прервалась. Ничего не записано; загрузите файл ещё раз, когда связь "
               "восстановится";
      default: break;
    }
  }
  return data::LoggedFailureWords(e, "the load refused");
}

}  // namespace tv::worker
