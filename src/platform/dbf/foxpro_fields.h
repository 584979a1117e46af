#pragma once
// FoxPro's binary field types, which the dBase library hands over as raw bytes: I (a 4-byte integer),
// Y (currency, an 8-byte integer of ten-thousandths), B (an 8-byte double) and T (date and time: the
// Julian day and the milliseconds of the day, 4 bytes each). All little-endian, as FoxPro writes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv::dbf {

// The width a binary field always has; 0 for any other type.
int BinaryWidth(char type);

// Each takes the field's bytes exactly (a wrong length gives nothing).
std::optional<std::int32_t> DecodeInteger(std::string_view bytes);
std::optional<double> DecodeCurrency(std::string_view bytes);
std::optional<double> DecodeDouble(std::string_view bytes);

struct DateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};
// An empty date-time (day 0, as FoxPro writes a blank one) gives nothing.
std::optional<DateTime> DecodeDateTime(std::string_view bytes);

}  // namespace tv::dbf
