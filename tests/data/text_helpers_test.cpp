/*
 * Checks three text helpers. SumNumToFull writes a rouble amount in Russian words with two-digit
 * kopecks. DataProp writes a date with the month in the genitive, and ulper picks a street-kind
 * prefix from a name's ending. Amounts are checked both against tables of exact wording and by a
 * sweep that checks only the shape of the words, and amounts out of range must throw
 * AmountInWordsOutOfRange.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "data/text_helpers.h"

namespace tv::data {
namespace {

using namespace std::chrono;

struct SumCase {
  double number;
  std::string words;
};

class SumNumToFullTable : public testing::TestWithParam<SumCase> {};

// The number is streamed into the failure message so a failing case shows which amount it was.
TEST_P(SumNumToFullTable, Words) { EXPECT_EQ(SumNumToFull(GetParam().number), GetParam().words) << GetParam().number; }

// The noun follows the last two digits: 1 and 21 take рубль, 2 to 4 and 22 take рубля, and 5 to 20
// take рублей. 111 shows that a teen overrides a final 1.
INSTANTIATE_TEST_SUITE_P(
    Roubles, SumNumToFullTable,
    testing::Values(SumCase{0, "00 копеек"}, SumCase{1, "один рубль 00 копеек"}, SumCase{2, "два рубля 00 копеек"},
                    SumCase{4, "четыре рубля 00 копеек"}, SumCase{5, "пять рублей 00 копеек"},
                    SumCase{10, "десять рублей 00 копеек"}, SumCase{11, "одиннадцать рублей 00 копеек"},
                    SumCase{12, "двенадцать рублей 00 копеек"}, SumCase{19, "девятнадцать рублей 00 копеек"},
                    SumCase{20, "двадцать рублей 00 копеек"}, SumCase{21, "двадцать один рубль 00 копеек"},
                    SumCase{22, "двадцать два рубля 00 копеек"}, SumCase{40, "сорок рублей 00 копеек"},
                    SumCase{100, "сто рублей 00 копеек"}, SumCase{101, "сто один рубль 00 копеек"},
                    SumCase{111, "сто одиннадцать рублей 00 копеек"},
                    SumCase{999, "девятьсот девяносто девять рублей 00 копеек"}));

// Thousand is feminine, so 1000 and 21000 read одна and 2000 reads две. 1001 shows a thousand
// followed by the rouble group.
INSTANTIATE_TEST_SUITE_P(
    Thousands, SumNumToFullTable,
    testing::Values(SumCase{1000, "одна тысяча рублей 00 копеек"}, SumCase{2000, "две тысячи рублей 00 копеек"},
                    SumCase{3000, "три тысячи рублей 00 копеек"}, SumCase{5000, "пять тысяч рублей 00 копеек"},
                    SumCase{11000, "одиннадцать тысяч рублей 00 копеек"},
                    SumCase{12000, "двенадцать тысяч рублей 00 копеек"},
                    SumCase{21000, "двадцать одна тысяча рублей 00 копеек"},
                    SumCase{22000, "двадцать две тысячи рублей 00 копеек"},
                    SumCase{21000.5, "двадцать одна тысяча рублей 50 копеек"},
                    SumCase{100000, "сто тысяч рублей 00 копеек"},
                    SumCase{1001, "одна тысяча один рубль 00 копеек"},
                    SumCase{912345, "девятьсот двенадцать тысяч триста сорок пять рублей 00 копеек"}));

// Million is masculine. 1001000 and 1000001 show that a zero group is left out, with no word and
// no extra blank.
INSTANTIATE_TEST_SUITE_P(
    Millions, SumNumToFullTable,
    testing::Values(SumCase{1000000, "один миллион рублей 00 копеек"},
                    SumCase{2000000, "два миллиона рублей 00 копеек"},
                    SumCase{5000000, "пять миллионов рублей 00 копеек"},
                    SumCase{11000000, "одиннадцать миллионов рублей 00 копеек"},
                    SumCase{21000000, "двадцать один миллион рублей 00 копеек"},
                    SumCase{1001000, "один миллион одна тысяча рублей 00 копеек"},
                    SumCase{1000001, "один миллион один рубль 00 копеек"},
                    SumCase{1234567.89, "один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 копеек"},
                    SumCase{999999999.99, "девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч "
                                          "девятьсот девяносто девять рублей 99 копеек"}));

// Kopecks are always two digits, and the noun agrees by the same rule as roubles. With no whole
// roubles the rouble words are dropped, so 0.5 reads 50 копеек. A fraction that rounds to 100
// kopecks carries into the roubles: 0.999 reads one rouble.
INSTANTIATE_TEST_SUITE_P(
    Kopecks, SumNumToFullTable,
    testing::Values(SumCase{0.5, "50 копеек"}, SumCase{0.01, "01 копейка"}, SumCase{0.02, "02 копейки"},
                    SumCase{0.05, "05 копеек"}, SumCase{0.1, "10 копеек"}, SumCase{0.11, "11 копеек"},
                    SumCase{0.12, "12 копеек"}, SumCase{0.14, "14 копеек"}, SumCase{0.21, "21 копейка"},
                    SumCase{0.24, "24 копейки"}, SumCase{2.02, "два рубля 02 копейки"},
                    SumCase{5.05, "пять рублей 05 копеек"}, SumCase{12.11, "двенадцать рублей 11 копеек"},
                    SumCase{3.21, "три рубля 21 копейка"}, SumCase{3.13, "три рубля 13 копеек"},
                    SumCase{3.22, "три рубля 22 копейки"}, SumCase{1.99, "один рубль 99 копеек"},
                    // a computed amount a hair below a whole rouble is that rouble
                    SumCase{2.9999999999996, "три рубля 00 копеек"}, SumCase{0.999, "один рубль 00 копеек"}));

// Adding 0.07 gives every amount the same kopeck ending to check against.
void ExpectReadsCleanly(std::int64_t rub) {
  const std::string words = SumNumToFull(static_cast<double>(rub) + 0.07);
  ASSERT_EQ(words.find("  "), std::string::npos) << rub;
  ASSERT_NE(words.front(), ' ') << rub;
  ASSERT_TRUE(words.ends_with("07 копеек")) << rub;
  // Each group word must appear exactly when its group is non-zero. For 1000500, 1000500 % 1000000
  // is 500, below 1000, so no form of тысяч may appear.
  ASSERT_EQ(words.find("рубл") == std::string::npos, rub == 0) << rub;
  ASSERT_EQ(words.find("миллион") != std::string::npos, rub >= 1'000'000) << rub;
  ASSERT_EQ(words.find("тысяч") != std::string::npos, rub % 1'000'000 >= 1000) << rub;
}

TEST(SumNumToFull, EveryAmountReadsCleanly) {
  // Every amount below 100000 is checked, covering every teen and ending below a hundred thousand.
  for (std::int64_t rub = 0; rub < 100'000; ++rub) ExpectReadsCleanly(rub);
  // The step of 9973 samples about a hundred thousand amounts up to a billion.
  for (std::int64_t rub = 100'000; rub < 1'000'000'000; rub += 9973) ExpectReadsCleanly(rub);
  // The largest amount is checked on its own, since the step does not land on it.
  ExpectReadsCleanly(999'999'999);
}

TEST(SumNumToFull, RefusesAmountsOutsideItsRange) {
  // 999999999.999 rounds up to a billion, so it is refused like 1e9, just as 0.999 rounds up to a
  // rouble.
  for (double bad : {-0.01, -5.0, 1e9, 2e9, 999999999.999, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(SumNumToFull(bad), AmountInWordsOutOfRange) << bad;
  }
}

// The day is written without a leading zero, and the year is followed by "г.".
TEST(DataProp, DayMonthInTheGenitiveYear) {
  EXPECT_EQ(DataProp(2025y / March / 5), "5 марта 2025 г.");
  EXPECT_EQ(DataProp(2024y / December / 31), "31 декабря 2024 г.");
  EXPECT_EQ(DataProp(2000y / January / 1), "1 января 2000 г.");
  EXPECT_EQ(DataProp(2025y / May / 9), "9 мая 2025 г.");
  EXPECT_EQ(DataProp(2025y / August / 22), "22 августа 2025 г.");
}

struct StreetCase {
  std::string name;
  std::string kind;
};

class UlperTable : public testing::TestWithParam<StreetCase> {};

// The prefix keeps its trailing blank. A name ending in lower-case й gets "пер. " and anything
// else gets "ул. ". An empty name gives "пер. ", while an upper-case ending or a trailing blank
// gives "ул. ".
TEST_P(UlperTable, KindFromTheEnding) { EXPECT_EQ(ulper(GetParam().name), GetParam().kind) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(
    Cases, UlperTable,
    testing::Values(StreetCase{"Лесной", "пер. "}, StreetCase{"Полевой", "пер. "}, StreetCase{"Новый", "пер. "},
                    StreetCase{"Зимний", "пер. "}, StreetCase{"Мира", "ул. "}, StreetCase{"Центральная", "ул. "},
                    StreetCase{"ЛЕСНОЙ", "ул. "},  // letter case matters
                    StreetCase{"Садовый ", "ул. "}, StreetCase{"", "пер. "}, StreetCase{"й", "пер. "},
                    StreetCase{"ы", "ул. "}, StreetCase{"ой", "пер. "}, StreetCase{"Lesnoy", "ул. "}));

}  // namespace
}  // namespace tv::data
