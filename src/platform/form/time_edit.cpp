/*
 * Stores a time of day as seconds since midnight and formats it as hh:mm:ss.
 */
#include "platform/form/time_edit.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tv::form {

void TimeEdit::SetTime(int hour, int minute, int second) {
  // Each part wraps into its own range without carrying into the next: SetTime(25, -1, 61) gives
  // 3600+3540+1=7141, shown as 01:59:01.
  int s = ((hour % 24 + 24) % 24) * 3600 + ((minute % 60 + 60) % 60) * 60 + (second % 60 + 60) % 60;
  Assign(seconds_, s);
}

void TimeEdit::SetNow() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  // The POSIX localtime_r fills a local std::tm without using shared static storage.
  localtime_r(&t, &tm);
  SetTime(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string TimeEdit::Text() const {
  char buf[16];
  // Each field is zero-padded to two digits.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", Hour(), Minute(), Second());
  return buf;
}

void TimeEdit::ApplyDesign(const Design& d) { Control::ApplyDesign(d); }

std::optional<std::string> TimeEdit::Property(std::string_view prop) const {
  if (prop == "Text" || prop == "Time") return Text();
  return Control::Property(prop);
}

}  // namespace tv::form
