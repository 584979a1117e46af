/*
 * Turns the raw bytes of FoxPro's binary fields into values. One little-endian reader, Little,
 * serves every decoder, and each decoder gives nothing when the bytes have the wrong length.
 */
#include "platform/dbf/foxpro_fields.h"

#include <bit>
#include <chrono>
#include <algorithm>

namespace tv::dbf {
namespace {

// Julian day number of 1 January 1970.
constexpr std::int64_t kUnixEpochJulianDay = 2440588;

// Assembles the bytes lowest first into 64 bits, so the result does not depend on the machine's
// byte order, then reinterprets the bits as T. For a 4-byte T the value is cut to 32 bits first,
// so an int32 keeps its sign.
template <typename T>
std::optional<T> Little(std::string_view bytes) {
  if (bytes.size() != sizeof(T)) return std::nullopt;
  std::uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  if constexpr (sizeof(T) == 4) {
    return std::bit_cast<T>(static_cast<std::uint32_t>(v));
  } else {
    return std::bit_cast<T>(v);
  }
}

}  // namespace

int BinaryWidth(char type) {
  switch (type) {
    case 'I':
      return 4;
    case 'Y':
    case 'B':
    case 'T':
      return 8;
    default:
      return 0;
  }
}

std::optional<std::int32_t> DecodeInteger(std::string_view bytes) { return Little<std::int32_t>(bytes); }

std::optional<double> DecodeCurrency(std::string_view bytes) {
  const auto v = Little<std::int64_t>(bytes);
  if (!v) return std::nullopt;
  // Ten-thousandths to units: a stored 1234567 gives 123.4567.
  return static_cast<double>(*v) / 10000.0;
}

std::optional<double> DecodeDouble(std::string_view bytes) { return Little<double>(bytes); }

std::optional<DateTime> DecodeDateTime(std::string_view bytes) {
  if (bytes.size() != 8) return std::nullopt;
  const auto day = Little<std::int32_t>(bytes.substr(0, 4));
  const auto ms = Little<std::int32_t>(bytes.substr(4, 4));
  if (!day || !ms || *day <= 0 || *ms < 0 || *ms >= 86'400'000) return std::nullopt;
  using namespace std::chrono;
  // Counts days from the Unix epoch: Julian day 2440589 is one day past it, so it gives 2 January
  // 1970.
  const year_month_day ymd{sys_days{} + days{*day - kUnixEpochJulianDay}};
  const int seconds = (*ms + 500) / 1000;  // FoxPro keeps whole seconds; a stored fraction rounds
  DateTime out;
  out.year = static_cast<int>(ymd.year());
  out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  // Rounding lifts milliseconds from 86'399'500 up to 86400 seconds. That case is held at 23:59:59
  // rather than rolling into the next day: the hour caps at 23, and minute and second are set to
  // 59 below.
  out.hour = std::min(seconds / 3600, 23);
  out.minute = seconds / 60 % 60;
  out.second = seconds % 60;
  if (seconds >= 86'400) out.minute = out.second = 59;
  return out;
}

}  // namespace tv::dbf
