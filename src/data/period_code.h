#pragma once
// The period code of a month: "k" + MM + YY (k0325 is March 2025). Its last four characters are the
// suffix of the month's tables; table names are only ever built from a code that passed Parse.

#include <optional>
#include <string>

namespace tv::data {

class PeriodCode {
 public:
  // Accepts "k" (or "K") followed by a month 01-12 and two year digits; anything else gives nullopt.
  static std::optional<PeriodCode> Parse(const std::string& text);
  // Throws std::invalid_argument with the offending text when it is not a period code.
  static PeriodCode Require(const std::string& text);
  static PeriodCode FromMonth(int year, int month);

  const std::string& Text() const { return text_; }  // "k0325"
  std::string Suffix() const { return text_.substr(1); }  // "0325"
  int Month() const;
  int Year() const;  // four digits: 2000 + YY
  // The first day of the month as "01.MM.20YY".
  std::string FirstDay() const;
  PeriodCode Next() const;
  PeriodCode Previous() const;
  // Base table name + suffix ("kart" -> "kart0325").
  std::string Table(const std::string& base) const { return base + Suffix(); }

  bool operator==(const PeriodCode&) const = default;

 private:
  explicit PeriodCode(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace tv::data
