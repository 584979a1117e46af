// Round gives as a number what FormatFloat shows: the same decimal rounding, halves away from zero.

#include "platform/os/decimal_round.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/os/workstation_format.h"

namespace tv::os {
namespace {

TEST(Round, AsANumberWhatTheFormattedTextShows) {
  struct Case {
    double value;
    int decimals;
    double expected;
  };
  for (const Case& c : {Case{2.675, 2, 2.68}, Case{3 * 1.005, 2, 3.02}, Case{0.125, 2, 0.13}, Case{-2.5, 0, -3},
                        Case{1234.5678, 3, 1234.568}, Case{999999999.995, 2, 1000000000}, Case{1e17, 2, 1e17},
                        Case{7, 0, 7}}) {
    EXPECT_EQ(Round(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
  // What rounds to nothing carries no minus.
  EXPECT_FALSE(std::signbit(Round(-0.004, 2)));
  EXPECT_TRUE(std::isnan(Round(std::nan(""), 2)));
}

TEST(RoundDecimal, DigitsOfTheWholePartAndTheFraction) {
  const DecimalDigits d = RoundDecimal(-9.995, 2);
  EXPECT_EQ(d.integer, "10");
  EXPECT_EQ(d.fraction, "00");
  EXPECT_TRUE(RoundDecimal(0.004, 2).Zero());
  EXPECT_EQ(RoundDecimal(0.004, 2).integer, "");
}

// Columns whose floating sum falls just below the half that their exact sum lies on.
TEST(AddExact, ALongColumnAddsUpToItsExactSumAndRoundsHalfAwayFromZero) {
  struct Column {
    double value;
    int rows;
    int decimals;
    const char* shown;  // the sum as "0.00"
  };
  const Column columns[] = {{0.001, 1055, 3, "1,06"}, {0.015, 127, 3, "1,91"},   {0.043, 225, 3, "9,68"},
                            {-0.015, 127, 3, "-1,91"}, {0.1, 3, 2, "0,30"},      {2.675, 1, 2, "2,68"},
                            {0.0049, 1, 2, "0,00"},    {1e6 + 0.01, 1000, 2, "1000000010,00"}};
  for (const Column& c : columns) {
    SCOPED_TRACE(c.shown);
    double naive = 0, sum = 0;
    for (int i = 0; i < c.rows; ++i) {
      naive += c.value;
      AddExact(sum, c.value, c.decimals);
    }
    EXPECT_EQ(FormatMoney(sum), c.shown);
    if (c.rows > 100 && c.decimals == 3) {
      EXPECT_NE(FormatMoney(naive), c.shown) << "the floating sum shows less";
    }
  }
}

}  // namespace
}  // namespace tv::os
