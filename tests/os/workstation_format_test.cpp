/*
 * Checks the workstation formatting and parsing helpers against fixed cases: numbers formatted by
 * a zero pattern, rounding half away from zero with a comma by default; date and time patterns
 * with Russian month and weekday names; short dates read back with a two-digit-year window; and
 * the clock. Table-driven suites feed parameter structs to a single assertion, while the plain
 * tests cover the other separator, refused patterns and the clock.
 */
#include <gtest/gtest.h>

#include "platform/os/workstation_format.h"

namespace tv::os {
namespace {

using namespace std::chrono;

// One row of the number table: the zero pattern, the input, and the exact text expected with the
// default comma separator.
struct NumberCase {
  std::string pattern;
  double value;
  std::string expected;
};

class FormatFloatTable : public testing::TestWithParam<NumberCase> {};

// Values whose binary form lies just below a half, such as 2.675 and 1.005, still round up here,
// so rounding the raw binary digits would fail. 0.125 is exact and gives 0,13, which shows that
// halves go away from zero.
TEST_P(FormatFloatTable, RoundsHalfAwayFromZeroWithTheWorkstationSeparator) {
  EXPECT_EQ(FormatFloat(GetParam().pattern, GetParam().value), GetParam().expected)
      << GetParam().pattern << " of " << GetParam().value;
}

// -0.004 rounds to zero and must print without a sign. Integer digits are never cut, so 1234567
// under six zeros keeps all seven digits. 42 is padded to 000042, and 999999999.995 carries into a
// tenth integer digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFloatTable,
    testing::Values(NumberCase{"0.00", 0, "0,00"}, NumberCase{"0.00", 1234.5, "1234,50"},
                    NumberCase{"0.00", 2.675, "2,68"},        // binary 2.67499999...
                    NumberCase{"0.00", 1.005, "1,01"},        // binary 1.00499999...
                    NumberCase{"0.00", 3 * 1.005, "3,02"},    // computed 3.0149999999999997
                    NumberCase{"0.00", 0.1 + 0.2, "0,30"}, NumberCase{"0.00", 0.125, "0,13"},
                    NumberCase{"0.00", -2.675, "-2,68"}, NumberCase{"0.00", -0.004, "0,00"},  // no "-0,00"
                    NumberCase{"0.00", 0.005, "0,01"}, NumberCase{"0.00", 0.0049, "0,00"},
                    NumberCase{"0.00", 1e-20, "0,00"}, NumberCase{"0.00", 999999999.99, "999999999,99"},
                    NumberCase{"0.00", 999999999.995, "1000000000,00"},
                    NumberCase{"0.00", 1234567.891, "1234567,89"}, NumberCase{"0.00", 1e17, "100000000000000000,00"},
                    NumberCase{"0.000", 1.0005, "1,001"}, NumberCase{"0.000", 12.3456, "12,346"},
                    NumberCase{"0.000", 0.5, "0,500"}, NumberCase{"0", 2.5, "3"}, NumberCase{"0", -2.5, "-3"},
                    NumberCase{"0", 0.49, "0"}, NumberCase{"000000", 42, "000042"},
                    NumberCase{"00000000", 1234567.6, "01234568"}, NumberCase{"000000", 1234567, "1234567"}));

// kDecimalPoint swaps the comma for a point, so -3.14159 at three places gives -3.142.
TEST(FormatFloat, PointForSqlAndFiles) {
  EXPECT_EQ(FormatFloat("0.00", 12.5, kDecimalPoint), "12.50");
  EXPECT_EQ(FormatFloat("0.000", -3.14159, kDecimalPoint), "-3.142");
}

TEST(FormatFloat, MoneyAndQuantityForms) {
  EXPECT_EQ(FormatMoney(1234.567), "1234,57");
  EXPECT_EQ(FormatMoney(-0.5), "-0,50");
  EXPECT_EQ(FormatQuantity(12.3456), "12,346");
}

// Each of these throws std::invalid_argument: grouping, a point with no zeros on one side, an
// empty pattern, an optional digit, and a comma used as the point.
TEST(FormatFloat, RefusesPatternsItDoesNotKnow) {
  for (const char* pattern : {"#,##0.00", "0.", ".00", "", "0.0#", "0,00"}) {
    EXPECT_THROW(FormatFloat(pattern, 1.0), std::invalid_argument) << pattern;
  }
}

// NaN and infinities are spelled out in capitals, and negative infinity keeps its sign.
TEST(FormatFloat, NonFiniteValuesAreNamed) {
  EXPECT_EQ(FormatMoney(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatMoney(-std::numeric_limits<double>::infinity()), "-INF");
}

// One row of the date table: a format string and the text it must produce for kMoment.
struct DateCase {
  std::string format;
  std::string expected;
};

class FormatDateTimeTable : public testing::TestWithParam<DateCase> {};

// Wednesday 12 March 2025, 09:05:07.045
const DateTime kMoment = local_days(2025y / March / 12) + 9h + 5min + 7s + 45ms;

TEST_P(FormatDateTimeTable, Tokens) {
  EXPECT_EQ(FormatDateTime(GetParam().format, kMoment), GetParam().expected) << GetParam().format;
}

// mm directly after hh is read as the minute, so hhmmsszzzddmmyy gives 09 05 07 045 12 03 25;
// elsewhere mm is the month. A slash prints as a point, and text in single or double quotes is
// copied as is, so "мм" is not read as a token.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDateTimeTable,
    testing::Values(DateCase{"dd.mm.yyyy", "12.03.2025"}, DateCase{"hh:mm:ss", "09:05:07"},
                    DateCase{"dd mmmm yyyy", "12 Март 2025"}, DateCase{"mmmm yyyy", "Март 2025"},
                    DateCase{"MMMM yyyy", "Март 2025"}, DateCase{"mm.yyyy", "03.2025"}, DateCase{"mmyy", "0325"},
                    DateCase{"dd.mm.yyyyг.", "12.03.2025г."}, DateCase{"dd.mm.yy", "12.03.25"},
                    DateCase{"d.m.yyyy", "12.3.2025"}, DateCase{"h:n:s", "9:5:7"}, DateCase{"hh:nn", "09:05"},
                    DateCase{"hhmmsszzzddmmyy", "090507045120325"},  // mm after hh is the minute
                    DateCase{"sszzzddmmyyyy", "0704512032025"}, DateCase{"dd/mm/yyyy", "12.03.2025"},
                    DateCase{"'date' dd", "date 12"}, DateCase{"\"мм\" mm", "мм 03"}));

// Tokens outside the known set, such as a four-letter day or a three-letter month, throw instead
// of printing.
TEST(FormatDateTime, RefusesTokensItDoesNotKnow) {
  EXPECT_THROW(FormatDateTime("dddd", kMoment), std::invalid_argument);
  EXPECT_THROW(FormatDateTime("mmm", kMoment), std::invalid_argument);
}

// Fractions of a second are dropped, so 23:59:58.999 prints as 23:59:58. A date given alone
// formats as midnight.
TEST(FormatDateTime, ShortDateAndLongTime) {
  EXPECT_EQ(FormatShortDate(2024y / December / 31), "31.12.2024");
  EXPECT_EQ(FormatShortDate(2025y / January / 5), "05.01.2025");
  EXPECT_EQ(FormatLongTime(local_days(2025y / March / 12) + 23h + 59min + 58s + 999ms), "23:59:58");
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:mm", year_month_day(2025y / March / 12)), "12.03.2025 00:00");
}

// Months are numbered 1 to 12. LongMonthName gives the capitalised nominative form that mmmm
// prints, and GenitiveMonthName gives the lower-case genitive form; 0 and 13 throw
// std::out_of_range.
TEST(MonthNames, NominativeCapitalisedAndGenitive) {
  const std::vector<std::string> long_names = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                               "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  const std::vector<std::string> genitive = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                             "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(LongMonthName(m), long_names[static_cast<size_t>(m - 1)]);
    EXPECT_EQ(GenitiveMonthName(m), genitive[static_cast<size_t>(m - 1)]);
  }
  EXPECT_THROW(LongMonthName(0), std::out_of_range);
  EXPECT_THROW(GenitiveMonthName(13), std::out_of_range);
}

// 10 March 2025 is a Monday and 16 March a Sunday, so these dates tie each name to the chrono
// weekday rather than to a position in a table.
TEST(WeekdayNames, MondayFirst) {
  EXPECT_EQ(WeekdayName(weekday(sys_days(2025y / March / 10))), "Понедельник");
  EXPECT_EQ(WeekdayName(weekday(sys_days(2025y / March / 12))), "Среда");
  EXPECT_EQ(WeekdayName(weekday(sys_days(2025y / March / 15))), "Суббота");
  EXPECT_EQ(WeekdayName(weekday(sys_days(2025y / March / 16))), "Воскресенье");
  EXPECT_EQ(WeekdayName(Tuesday), "Вторник");
  EXPECT_EQ(WeekdayName(Thursday), "Четверг");
  EXPECT_EQ(WeekdayName(Friday), "Пятница");
}

// A text and the date it should read as, or nullopt when the text must be refused.
struct ParseCase {
  std::string text;
  std::optional<year_month_day> expected;
};

class ParseShortDateTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseShortDateTable, Reads) { EXPECT_EQ(ParseShortDate(GetParam().text), GetParam().expected) << GetParam().text; }

// A point or a comma separates the parts, and surrounding spaces and one-digit days or months are
// accepted. Impossible days, a three-digit year, a missing year, a trailing separator, a sign,
// year 0000, an inner space and letters all give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseShortDateTable,
    testing::Values(ParseCase{"12.03.2025", 2025y / March / 12}, ParseCase{"12,03,2025", 2025y / March / 12},
                    ParseCase{" 1.3.2025 ", 2025y / March / 1}, ParseCase{"29.02.2024", 2024y / February / 29},
                    ParseCase{"31.12.2024", 2024y / December / 31}, ParseCase{"29.02.2025", std::nullopt},
                    ParseCase{"31.02.2025", std::nullopt}, ParseCase{"00.01.2025", std::nullopt},
                    ParseCase{"12.13.2025", std::nullopt}, ParseCase{"12.03.025", std::nullopt},
                    ParseCase{"12.03", std::nullopt}, ParseCase{"", std::nullopt}, ParseCase{"..", std::nullopt},
                    ParseCase{"12.03.2025.", std::nullopt}, ParseCase{"-1.03.2025", std::nullopt},
                    ParseCase{"+1.03.2025", std::nullopt}, ParseCase{"12.03.0000", std::nullopt},
                    ParseCase{"1 2.03.2025", std::nullopt}, ParseCase{"аб.03.2025", std::nullopt}));

// With current year 2025, two-digit years map into 1975 to 2074, so 74 gives 2074 and 75 gives
// 1975. With 2080 the range is 2030 to 2129, so 29 gives 2129.
TEST(ParseShortDate, TwoDigitYearsFallInTheWindowAroundTheCurrentYear) {
  struct Case {
    const char* text;
    int current_year;
    year_month_day expected;
  } cases[] = {
      {"01.02.24", 2025, 2024y / February / 1}, {"1.2.5", 2025, 2005y / February / 1},
      {"31.12.74", 2025, 2074y / December / 31}, {"31.12.75", 2025, 1975y / December / 31},
      {"29.02.00", 2025, 2000y / February / 29}, {"15.06.99", 2025, 1999y / June / 15},
      {"15.06.30", 2080, 2030y / June / 15}, {"15.06.29", 2080, 2129y / June / 15},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseShortDate(c.text, c.current_year), c.expected) << c.text;
  EXPECT_EQ(ParseShortDate("29.02.01", 2025), std::nullopt) << "2001 has no 29 February";
  // Without a year given, the window moves with today's date.
  const int now = static_cast<int>(Today().year());
  // Builds the current year as two digits, with a leading zero below 10; in 2025 the text is
  // 01.02.25, and it must read back as the current year.
  EXPECT_EQ(ParseShortDate("01.02." + std::to_string(now % 100).insert(0, now % 100 < 10 ? "0" : "")),
            year(now) / February / 1);
}

// Today is sampled both before and after Now, so the check still holds if midnight passes between
// the calls.
TEST(Clock, TodayIsTheDateOfNow) {
  const auto before = Today();
  const auto now = Now();
  const auto after = Today();
  const year_month_day of_now{floor<days>(now)};
  EXPECT_TRUE(of_now == before || of_now == after);
  EXPECT_TRUE(of_now.ok());
}

}  // namespace
}  // namespace tv::os
