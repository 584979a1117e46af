// Reading and writing a field of the current row, with the conversions between texts and numbers.

#include <cmath>

#include "platform/memtable/memtable.h"

namespace tv {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Gives an integer only for a value with no fraction whose size stays within 9e18, below the int64
// limit, so the cast cannot overflow: 12.0 gives 12, 12.5 gives nothing.
std::optional<std::int64_t> WholeNumber(double x) {
  if (std::trunc(x) != x || std::fabs(x) > 9.0e18) return std::nullopt;
  return static_cast<std::int64_t>(x);
}

}  // namespace

std::string Field::FieldName() const {
  Lock lock(table_->mutex_);
  return table_->data_.Columns().at(static_cast<size_t>(col_)).name;
}

FieldType Field::DataType() const {
  Lock lock(table_->mutex_);
  return table_->data_.Columns().at(static_cast<size_t>(col_)).type;
}

Value Field::AsValue() const {
  Lock lock(table_->mutex_);
  return table_->CurrentCell(col_).ToValue();
}

bool Field::IsNull() const {
  Lock lock(table_->mutex_);
  return table_->CurrentCell(col_).IsNull();
}

std::string Field::AsString() const {
  Lock lock(table_->mutex_);
  return table_->CurrentCell(col_).AsText();
}

double Field::AsFloat() const {
  Lock lock(table_->mutex_);
  const ValueView v = table_->CurrentCell(col_);
  if (v.IsNumber()) return *v.AsNumber();
  // An empty cell of a numeric column reads as 0; an empty cell of a text column goes on to the
  // AsNumber attempt below.
  if (v.IsNull() && DataType() != FieldType::Text) return 0;
  if (auto x = v.AsNumber()) return *x;
  table_->Fail("поле " + FieldName() + ": \"" + v.AsText() + "\" не число");
}

std::int64_t Field::AsInteger() const {
  Lock lock(table_->mutex_);
  const ValueView v = table_->CurrentCell(col_);
  if (v.IsInteger()) return v.Integer();
  // A float cell rounds to the nearest integer with halves away from zero: 2.5 gives 3, -2.5 gives
  // -3.
  if (v.IsFloat()) return std::llround(v.Float());
  if (v.IsNull() && DataType() != FieldType::Text) return 0;
  // A text cell counts only when it reads as a whole number: "42" gives 42, while "42.5" reaches
  // the failure below.
  if (auto x = v.AsNumber())
    if (auto n = WholeNumber(*x)) return *n;
  table_->Fail("поле " + FieldName() + ": \"" + v.AsText() + "\" не целое число");
}

void Field::Set(Value value) {
  Lock lock(table_->mutex_);
  const FieldType type = DataType();
  // A text column stores the text form of any value; a null stays null in every column type.
  if (type == FieldType::Text || value.IsNull()) {
    table_->SetCell(col_, value.IsNull() ? Value() : Value(value.AsText()));
    return;
  }
  // A blank text of spaces and tabs empties a numeric cell instead of failing as no number.
  if (value.IsText() && Blank(value.Text())) {
    table_->SetCell(col_, Value());
    return;
  }
  const std::optional<double> x = value.AsNumber();
  if (!x) table_->Fail("поле " + FieldName() + ": \"" + value.AsText() + "\" не число");
  if (type == FieldType::Float) {
    table_->SetCell(col_, Value(*x));
    return;
  }
  // An integer column rounds a float value, so 3.6 stores 4, but a text such as "3.6" must be
  // whole and fails below.
  if (value.IsFloat()) {
    table_->SetCell(col_, Value(static_cast<long long>(std::llround(*x))));
    return;
  }
  const auto n = value.IsInteger() ? std::optional<std::int64_t>(value.Integer()) : WholeNumber(*x);
  if (!n) table_->Fail("поле " + FieldName() + ": \"" + value.AsText() + "\" не целое число");
  table_->SetCell(col_, Value(static_cast<long long>(*n)));
}

}  // namespace tv
