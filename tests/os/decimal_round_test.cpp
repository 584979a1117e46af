// Round gives as a number what FormatFloat shows: the same decimal rounding, halves away from zero.

#include "platform/os/decimal_round.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// The number that FormatFloat's text of the value reads as: what Round gave before it counted units.
double ReadShown(double value, int decimals) {
  const std::string pattern = decimals == 0 ? "0" : "0." + std::string(static_cast<size_t>(decimals), '0');
  const std::string shown = FormatFloat(pattern, value, kDecimalPoint);
  double read = 0;
  std::from_chars(shown.data(), shown.data() + shown.size(), read);
  return read;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Hard cases for a rounding that counts units: exact halves, values whose binary form lies just below or
// above the half, negatives, values near 2^53 units, very small and very large values.
std::vector<double> HardValues() {
  std::vector<double> values = {2.675,  1.005,   1.015,    1.115,   0.285,     8.345,    1.255,    0.125,
                                0.5,    2.5,     0.005,    0.015,   0.045,     0.0049999999999999,
                                3 * 1.005,       999999999.995,     1234.5678, 4503599627370495.5,
                                9007199254740.991, 9007199254740.9915, 90071992547409.91, 900719925474099.1,
                                123456789012.345, 1e14,    1e15,     1e16,    1e17,      1e22,     1e23,
                                1e-300, 4.9e-324, 1e300,  0.1 + 0.2, 1.0 / 3};
  const size_t listed = values.size();
  for (size_t i = 0; i < listed; ++i) {
    values.push_back(-values[i]);
    values.push_back(std::nextafter(values[i], 0.0));
    values.push_back(std::nextafter(values[i], 1e300));
  }
  return values;
}

TEST(Round, CountsTheSameNumberAsItsTextReadsOnHardCases) {
  for (int decimals = 0; decimals <= 6; ++decimals)
    for (double value : HardValues()) {
      const double rounded = Round(value, decimals);
      EXPECT_TRUE(SameBits(rounded, ReadShown(value, decimals)))
          << value << " to " << decimals << ": " << rounded << " against " << ReadShown(value, decimals);
    }
  // The largest double's fifteen digits round past it: it stays as it is, a whole number.
  EXPECT_EQ(Round(std::numeric_limits<double>::max(), 2), std::numeric_limits<double>::max());
  EXPECT_EQ(Round(-std::numeric_limits<double>::max(), 0), -std::numeric_limits<double>::max());
  // Every half of a unit, and the doubles on each side of it, from -500 to 500 units and around a million.
  for (int decimals = 0; decimals <= 4; ++decimals) {
    const double unit = std::pow(10.0, -decimals);
    for (long base : {0L, 1000000L * static_cast<long>(std::pow(10, decimals))})
      for (long k = -50000; k <= 50000; ++k) {
        const double half = (static_cast<double>(base + k) + 0.5) * unit;
        for (double value : {half, std::nextafter(half, -1e300), std::nextafter(half, 1e300),
                             static_cast<double>(base + k) * unit})
          ASSERT_TRUE(SameBits(Round(value, decimals), ReadShown(value, decimals))) << value << " to " << decimals;
      }
  }
  // Amounts as the charges make them: quantities times tariffs, sums of several.
  std::mt19937_64 random(62);
  std::uniform_real_distribution<double> amount(-1e7, 1e7);
  for (int i = 0; i < 200000; ++i) {
    const double value = i % 2 ? amount(random) : amount(random) / 1000 * 25.5;
    const int decimals = i % 5;
    ASSERT_TRUE(SameBits(Round(value, decimals), ReadShown(value, decimals))) << value << " to " << decimals;
  }
}

TEST(SameRounded, AsTheShownTextsCompare) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = HardValues();
  for (double extra : {0.0, -0.0, 0.004, -0.004, 0.006, nan, inf, -inf}) values.push_back(extra);
  for (int decimals : {2, 3})
    for (double a : values)
      for (double b : {a, std::nextafter(a, 1e300), a + 0.001, -a, 0.0, nan, inf}) {
        const std::string pattern = decimals == 2 ? "0.00" : "0.000";
        EXPECT_EQ(SameRounded(a, b, decimals), FormatFloat(pattern, a) == FormatFloat(pattern, b))
            << a << " and " << b << " to " << decimals;
      }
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
