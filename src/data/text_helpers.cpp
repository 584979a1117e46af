/*
 * Builds Russian text: a date with the genitive month name, an amount in words, and a street-type
 * prefix. SumNumToFull splits the amount into whole roubles and rounded kopecks. It then walks the
 * millions, thousands and roubles groups from the highest one present, and AppendGroup writes
 * hundreds, tens or a teen, units, then the group word that GroupWord picks from the last digit.
 * Kopecks stay as two digits followed by their own word.
 */
#include "data/text_helpers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::data {

namespace {

using Words = std::array<std::string_view, 10>;  // index = digit; 0 is never written

constexpr Words kHundreds = {"", "сто ", "двести ", "триста ", "четыреста ",
                             "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот "};
constexpr Words kTens = {"", "", "двадцать ", "тридцать ", "сорок ",
                         "пятьдесят ", "шестьдесят ", "семьдесят ", "восемьдесят ", "девяносто "};
constexpr Words kUnits = {"", "один ", "два ", "три ", "четыре ", "пять ", "шесть ", "семь ", "восемь ", "девять "};
constexpr Words kTeens = {"десять ",      "одиннадцать ", "двенадцать ",   "тринадцать ",   "четырнадцать ",
                          "пятнадцать ",  "шестнадцать ", "семнадцать ",   "восемнадцать ", "девятнадцать "};

struct Group {
  std::int64_t divisor;
  std::string_view one, few, many;  // group word for a last digit 1; 2-4; 0, 5-9 and the teens
  bool feminine;                    // "одна", "две"
  bool named_when_zero;             // the roubles word stands even for no roubles
};

constexpr std::array<Group, 3> kGroups = {{
    {1'000'000, "миллион ", "миллиона ", "миллионов ", false, false},
    {1'000, "тысяча ", "тысячи ", "тысяч ", true, false},
    {1, "рубль ", "рубля ", "рублей ", false, true},
}};

constexpr std::string_view kNoKopecks = "00 копеек";

std::string_view GroupWord(const Group& g, std::int64_t last_digit) {
  if (last_digit == 1) return g.one;
  if (last_digit >= 2 && last_digit <= 4) return g.few;
  return g.many;
}

// Makes the word agree with k from 1 to 99: 1, 21 and 31 take копейка; 2-4 and 22-24 take копейки;
// 11-14 and all the rest take копеек.
std::string KopeckWord(std::int64_t k) {
  const std::int64_t last = k % 10;
  if (last == 1) return k == 11 ? "копеек" : "копейка";
  if (last >= 2 && last <= 4) return (k < 5 || k > 14) ? "копейки" : "копеек";
  return "копеек";
}

// Halves to the even integer, whatever the floating-point rounding mode.
double RoundHalfEven(double x) {
  double r = std::floor(x + 0.5);
  // floor(x + 0.5) rounds a tie up, and a result exactly 0.5 above x that is odd steps back one:
  // 2.5 gives 3 and then 2, while 3.5 gives 4 and stays.
  if (r - x == 0.5 && std::fmod(r, 2.0) != 0.0) r -= 1.0;
  return r;
}

void AppendGroup(std::string& out, const Group& g, std::int64_t p) {
  out += kHundreds[static_cast<size_t>(p / 100)];
  const std::int64_t tens = (p % 100) / 10;
  // Ten to nineteen use one teen word and always take the many form: a thousands group of 215
  // gives двести пятнадцать тысяч.
  if (tens == 1) {
    out += kTeens[static_cast<size_t>(p % 10)];
    out += g.many;
    return;
  }
  out += kTens[static_cast<size_t>(tens)];
  const std::int64_t u = p % 10;
  if (g.feminine && u == 1) {
    out += "одна ";
  } else if (g.feminine && u == 2) {
    out += "две ";
  } else {
    out += kUnits[static_cast<size_t>(u)];
  }
  // A zero group writes nothing except in the roubles group: 1 000 005 reads один миллион пять
  // рублей, and 2 000 000 still ends in рублей.
  if (p != 0 || g.named_when_zero) out += GroupWord(g, u);
}

[[noreturn]] void OutOfRange(double number) {
  throw AmountInWordsOutOfRange("Сумма прописью: " + os::FormatFloat("0.00", number) + " вне диапазона 0 - 999999999,99");
}

}  // namespace

std::string DataProp(std::chrono::year_month_day S) {
  return std::to_string(static_cast<unsigned>(S.day())) + " " +
         std::string(os::GenitiveMonthName(static_cast<int>(static_cast<unsigned>(S.month())))) + " " +
         std::to_string(static_cast<int>(S.year())) + " г.";
}

std::string SumNumToFull(double Number) {
  // The negated test also refuses NaN, which fails every comparison.
  if (!(Number >= 0.0 && Number < 1e9)) {
    OutOfRange(Number);
  }
  std::int64_t t = static_cast<std::int64_t>(Number);
  // Kopecks are the fraction times 100, rounded half to even: for 2.02 the fraction is about
  // 0.0199999, and 1.99999 rounds to k 2.
  std::int64_t k = static_cast<std::int64_t>(RoundHalfEven((Number - static_cast<double>(t)) * 100.0));
  if (k == 100) {  // a fraction of 0.995 and more is a whole rouble
    ++t;
    k = 0;
    if (t >= 1'000'000'000) {
      OutOfRange(Number);
    }
  }

  std::string out;
  // With no whole roubles the groups are skipped entirely, so 0.5 gives just "50 копеек".
  if (t != 0) {
    size_t first = 0;
    while (t / kGroups[first].divisor == 0) ++first;
    for (size_t g = first; g < kGroups.size(); ++g) {
      // Takes this group's three digits: for t 1 234 567 and the thousands group, (t % 1 000 000)
      // / 1000 is 234.
      const std::int64_t p = (t % (kGroups[g].divisor * 1000)) / kGroups[g].divisor;
      AppendGroup(out, kGroups[g], p);
    }
  }
  if (k == 0) return out + std::string(kNoKopecks);
  return out + (k < 10 ? "0" : "") + std::to_string(k) + " " + KopeckWord(k);
}

// Takes the last two characters as text::Length counts them and adds a comma, so in the
// comma-separated list only the endings ый, ий or ой match as whole entries.
std::string ulper(std::string_view St) {
  const size_t length = text::Length(St);
  const std::string ending = text::Substr(St, length >= 2 ? length - 2 : 0) + ",";
  return std::string_view("ый,ий,ой,").find(ending) != std::string_view::npos ? "пер. " : "ул. ";
}

}  // namespace tv::data
