/*
 * Converts between the owning Value and the non-owning ValueView, and reads numbers from text.
 * Value's AsText and AsNumber go through a temporary view, so both classes share one
 * implementation, and ParseDecimal is the text path of AsNumber.
 */
#include "platform/value/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tv {

std::string Value::AsText() const { return ValueView(*this).AsText(); }

std::optional<double> Value::AsNumber() const { return ValueView(*this).AsNumber(); }

// A null Value matches no branch and leaves the view null; a text view points into v's own string,
// so it lasts only as long as v.
ValueView::ValueView(const Value& v) {
  if (v.IsText()) *this = OfText(v.Text());
  else if (v.IsInteger()) *this = OfInteger(v.Integer());
  else if (v.IsFloat()) *this = OfFloat(v.Float());
}

Value ValueView::ToValue() const {
  switch (kind_) {
    case Kind::Text: return Value(Text());
    case Kind::Integer: return Value(static_cast<long long>(integer_));
    case Kind::Float: return Value(real_);
    case Kind::Null: break;
  }
  return {};
}

std::string ValueView::AsText() const {
  if (IsText()) return std::string(Text());
  if (IsInteger()) return std::to_string(Integer());
  if (IsFloat()) {
    char buf[64];
    // to_chars with no format gives the shortest form that reads back to the same double, so 0.1
    // gives "0.1"; if the buffer were too small the text would be empty.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, Float());
    return ec == std::errc() ? std::string(buf, end) : std::string();
  }
  return {};
}

std::optional<double> ValueView::AsNumber() const {
  if (IsInteger()) return static_cast<double>(Integer());
  if (IsFloat()) return Float();
  if (IsText()) return ParseDecimal(Text());
  return std::nullopt;
}

bool ValueView::operator==(const ValueView& other) const {
  // Kinds are compared first, so an integer 1 and a float 1.0 are not equal.
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Kind::Text: return Text() == other.Text();
    case Kind::Integer: return integer_ == other.integer_;
    case Kind::Float: return real_ == other.real_;
    case Kind::Null: break;
  }
  return true;
}

std::optional<double> ParseDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // The copy lets commas become points: "  1,5 " is trimmed to "1,5" and read as 1.5.
  std::string s(text);
  for (char& c : s)
    if (c == ',') c = '.';
  // from_chars refuses a leading plus sign but accepts a minus sign.
  if (s.front() == '+') s.erase(0, 1);
  double x = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  // Trailing text such as "1.5 кг" fails the end check; "inf" and "nan" parse but are refused as
  // not finite.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(x)) return std::nullopt;
  return x;
}

}  // namespace tv
