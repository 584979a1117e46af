#pragma once
// A field value as the database and the in-memory tables hold it: null, text, whole number or floating point.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tv {

enum class FieldType { Text, Integer, Float };

class ValueView;

class Value {
 public:
  Value() = default;
  Value(std::string text) : v_(std::move(text)) {}
  Value(std::string_view text) : v_(std::string(text)) {}
  Value(const char* text) : v_(std::string(text)) {}
  Value(int n) : v_(static_cast<std::int64_t>(n)) {}
  Value(long n) : v_(static_cast<std::int64_t>(n)) {}
  Value(long long n) : v_(static_cast<std::int64_t>(n)) {}
  Value(double x) : v_(x) {}

  static Value Null() { return {}; }

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsInteger() const { return std::holds_alternative<std::int64_t>(v_); }
  bool IsFloat() const { return std::holds_alternative<double>(v_); }
  bool IsNumber() const { return IsInteger() || IsFloat(); }

  const std::string& Text() const { return std::get<std::string>(v_); }
  std::int64_t Integer() const { return std::get<std::int64_t>(v_); }
  double Float() const { return std::get<double>(v_); }

  // The value as a user sees it: empty for null, numbers in their shortest exact form with a point.
  std::string AsText() const;
  // The value as a number: text is read with a point or a comma; unreadable text and null give nullopt.
  std::optional<double> AsNumber() const;

  bool operator==(const Value& other) const = default;

 private:
  std::variant<std::monostate, std::string, std::int64_t, double> v_;
};

// A value read in place: a text views bytes that someone else keeps (a Value, a table's row, a fetch
// buffer), so values pass between the database, the tables and their readers without a copy. Valid
// while what it views is.
class ValueView {
 public:
  ValueView() = default;  // null
  ValueView(const Value& v);  // NOLINT: a Value views as itself

  static ValueView OfText(std::string_view text) {
    ValueView v;
    v.kind_ = Kind::Text;
    v.text_ = text.data();
    v.size_ = text.size();
    return v;
  }
  static ValueView OfInteger(std::int64_t n) {
    ValueView v;
    v.kind_ = Kind::Integer;
    v.integer_ = n;
    return v;
  }
  static ValueView OfFloat(double x) {
    ValueView v;
    v.kind_ = Kind::Float;
    v.real_ = x;
    return v;
  }

  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsText() const { return kind_ == Kind::Text; }
  bool IsInteger() const { return kind_ == Kind::Integer; }
  bool IsFloat() const { return kind_ == Kind::Float; }
  bool IsNumber() const { return IsInteger() || IsFloat(); }

  std::string_view Text() const { return {text_, size_}; }
  std::int64_t Integer() const { return integer_; }
  double Float() const { return real_; }

  Value ToValue() const;
  // As Value::AsText and Value::AsNumber.
  std::string AsText() const;
  std::optional<double> AsNumber() const;

  // Same kind and same contents, as two Values compare.
  bool operator==(const ValueView& other) const;

 private:
  enum class Kind : std::uint8_t { Null, Text, Integer, Float };
  Kind kind_ = Kind::Null;
  union {
    std::int64_t integer_ = 0;
    double real_;
    const char* text_;
  };
  std::size_t size_ = 0;
};

// Reads a decimal number written with a point or a comma, allowing surrounding blanks.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace tv
