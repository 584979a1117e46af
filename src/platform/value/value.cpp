#include "platform/value/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tv {

std::string Value::AsText() const {
  if (IsText()) return Text();
  if (IsInteger()) return std::to_string(Integer());
  if (IsFloat()) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, Float());
    return ec == std::errc() ? std::string(buf, end) : std::string();
  }
  return {};
}

std::optional<double> Value::AsNumber() const {
  if (IsInteger()) return static_cast<double>(Integer());
  if (IsFloat()) return Float();
  if (IsText()) return ParseDecimal(Text());
  return std::nullopt;
}

std::optional<double> ParseDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::string s(text);
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.front() == '+') s.erase(0, 1);
  double x = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(x)) return std::nullopt;
  return x;
}

}  // namespace tv
