/*
 * Checks FormatNumber against the workstation's display rules: comma decimals, no-break space
 * thousands grouping, Russian month and weekday names, sections, conditions, scaling and the
 * General format. It also checks IsDateFormat and the shortest round-trip text NumberToStored
 * gives for storage.
 */
#include "platform/office/number_format.h"

#include <gtest/gtest.h>

namespace tv::office {
namespace {

// The thousands separator expected in shown numbers.
const std::string nbsp = "\xC2\xA0";

struct Case {
  double value;
  std::string code;
  std::string shown;
};

TEST(NumberFormat, ShowsNumbersAsTheWorkstationDoes) {
  // A trailing comma divides by a thousand, so 1234567 under "#,##0," becomes 1234.567 and shows 1
  // 235. In "[<1000]0;0.0,\" тыс.\"", 1234 fails the condition and takes the second section: 1,234
  // rounds to 1,2. A tiny negative that rounds to zero shows no minus. General keeps 100000 plain
  // but gives 12345678901234 an exponent with six significant digits.
  const Case cases[] = {
      {1234.5, "0.00", "1234,50"},
      {1234.5, "#,##0.00", "1" + nbsp + "234,50"},
      {1234567, "#,##0,", "1" + nbsp + "235"},
      {2.675, "0.00", "2,68"},  // halves away from zero on the 15 digits kept
      {-3.14159, "0.000", "-3,142"},
      {-0.001, "0.00", "0,00"},
      {0.5, "0%", "50%"},
      {0.125, "0.0%", "12,5%"},
      {7, "00000", "00007"},
      {0.5, "#.##", ",5"},
      {5, "0.0#", "5,0"},
      {-5, "0;(0)", "(5)"},
      {0, "0.00;-0.00;\"ноль\"", "ноль"},
      {5, "\"Итого: \"0", "Итого: 5"},
      {5, "0\\ \"руб.\"", "5 руб."},
      {1500, "[$₽-419]#,##0", "₽1" + nbsp + "500"},
      {1500, "#,##0 [$₽-419];[Red]-#,##0 [$₽-419]", "1" + nbsp + "500 ₽"},
      {-1500, "#,##0;[Red]-#,##0", "-1" + nbsp + "500"},
      {0.000012345, "0.00E+00", "1,23E-05"},
      {12345, "##0.0E+0", "12,3E+3"},
      {1234, "[<1000]0;0.0,\" тыс.\"", "1,2 тыс."},
      {42, "@", "42"},
      {42, "General", "42"},
      {1.0 / 3, "General", "0,333333333"},
      {123.456, "General", "123,456"},
      {-2.5, "General", "-2,5"},
      {12345678901234, "General", "1,23457E+13"},
      {1e20, "General", "1E+20"},
      {-1e-300, "General", "-1E-300"},
      {100000, "General", "100000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.code), c.shown) << c.code << " of " << c.value;
}

TEST(NumberFormat, ShowsDatesAndTimesInRussian) {
  // 45000 is expected to show as 15.03.2023. Serial 60 shows a 29 February 1900, so 61 is 1 March.
  // 45000.999999 rounds up to midnight of the next day.
  const Case cases[] = {
      {45000, "dd.mm.yyyy", "15.03.2023"},
      {45000, "dd/mm/yyyy", "15.03.2023"},          // "/" is the workstation's date separator
      {45000, BuiltinFormatCode(14), "15.03.2023"},  // the built-in short date
      {45000.75, BuiltinFormatCode(22), "15.03.2023 18:00"},
      {45000.75, "dd.mm.yyyy hh:mm:ss", "15.03.2023 18:00:00"},
      {45000, "mmmm yyyy", "Март 2023"},
      {45000, "d mmm yy", "15 мар 23"},
      {45000, "[$-419]dddd", "Среда"},
      {45000, "ddd dd.mm", "Ср 15.03"},
      {45000.999999, "dd.mm.yyyy hh:mm:ss", "16.03.2023 00:00:00"},  // rounds to the whole second
      {0.5, "h:mm:ss AM/PM", "12:00:00 PM"},
      {0.75, "h:mm", "18:00"},
      {1.25, "[h]:mm", "30:00"},
      {0.000694444, "mm:ss.0", "01:00,0"},
      {60, "dd.mm.yyyy", "29.02.1900"},
      {61, "dd.mm.yyyy", "01.03.1900"},
      {1, "dd.mm.yyyy", "01.01.1900"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.code), c.shown) << c.code << " of " << c.value;
  // The third argument selects the 1904 date system, where serial 0 is 1 January 1904.
  EXPECT_EQ(FormatNumber(0, "dd.mm.yyyy", true), "01.01.1904");
  EXPECT_TRUE(IsDateFormat("dd.mm.yyyy"));
  // Elapsed hours in brackets count as a date format, while letters inside quoted text do not.
  EXPECT_TRUE(IsDateFormat("[h]:mm"));
  EXPECT_FALSE(IsDateFormat("#,##0.00\" мин\""));
  EXPECT_FALSE(IsDateFormat("0.00"));
}

TEST(NumberFormat, StoresTheShortestExactText) {
  // The text is the shortest one that reads back to the same double, so 0.1 + 0.2 needs seventeen
  // digits, and integers get no decimal point.
  EXPECT_EQ(NumberToStored(12.5), "12.5");
  EXPECT_EQ(NumberToStored(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(NumberToStored(-3), "-3");
}

}  // namespace
}  // namespace tv::office
