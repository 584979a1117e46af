/*
 * Every method holds the one mutex for its whole step. Record runs inside that lock and appends to
 * posted_ only on a logging instance and only for non-empty values.
 */
#include "platform/form/shared_string.h"

namespace tv::form {

std::string SharedString::Get() const {
  std::lock_guard lock(mutex_);
  return value_;
}

void SharedString::Record(const std::string& value) {
  // Called only with mutex_ held.
  if (log_ && !value.empty()) posted_.push_back(value);
}

void SharedString::Set(std::string value) {
  std::lock_guard lock(mutex_);
  Record(value);
  value_ = std::move(value);
}

std::string SharedString::Exchange(std::string value) {
  std::lock_guard lock(mutex_);
  Record(value);
  // The swap hands the old text back through the parameter.
  std::swap(value_, value);
  return value;
}

void SharedString::Update(const std::function<void(std::string&)>& f) {
  std::lock_guard lock(mutex_);
  // The copy lets Update log only when f actually changed the text; an f that empties the text
  // logs nothing.
  std::string before = value_;
  // f runs under the non-recursive mutex, so it must not call back into this object.
  f(value_);
  if (value_ != before) Record(value_);
}

bool SharedString::Empty() const {
  std::lock_guard lock(mutex_);
  return value_.empty();
}

bool SharedString::StartsWith(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  return value_.starts_with(prefix);
}

bool SharedString::operator==(std::string_view other) const {
  std::lock_guard lock(mutex_);
  return value_ == other;
}

std::vector<std::string> SharedString::TakePosted() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  // The swap leaves posted_ empty for the next round.
  out.swap(posted_);
  return out;
}

}  // namespace tv::form
