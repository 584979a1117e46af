#include <gtest/gtest.h>

#include "platform/os/date_serial.h"

namespace tv::os {
namespace {

using namespace std::chrono;

TEST(DateSerial, KnownDaysAndDifferences) {
  EXPECT_DOUBLE_EQ(ToSerial(year{1899} / December / 30), 0);
  EXPECT_DOUBLE_EQ(ToSerial(year{1900} / January / 1), 2);
  EXPECT_DOUBLE_EQ(ToSerial(year{2025} / March / 1), 45717);
  // Days of February in a leap year, counted as a difference.
  EXPECT_DOUBLE_EQ(ToSerial(year{2024} / March / 1) - ToSerial(year{2024} / February / 1), 29);
  EXPECT_EQ(SerialDate(45717.99), year{2025} / March / 1);
  const DateTime noon = local_days{year{2025} / March / 1} + hours{12};
  EXPECT_DOUBLE_EQ(ToSerial(noon), 45717.5);
  EXPECT_EQ(SerialDateTime(45717.5), noon);
}

}  // namespace
}  // namespace tv::os
