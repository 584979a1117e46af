#pragma once
// A text shared between threads (focus, focKart, focusPr, mes, smsGolos): every read and write is whole
// and locked. A logging instance also keeps every non-empty text written to it until TakePosted, so that
// a reader can see messages that were replaced before anyone showed them.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tv::form {

class SharedString {
 public:
  enum class Log { Off, On };
  explicit SharedString(Log log = Log::Off) : log_(log == Log::On) {}
  SharedString(const SharedString&) = delete;
  SharedString& operator=(const SharedString&) = delete;

  std::string Get() const;
  operator std::string() const { return Get(); }
  void Set(std::string value);
  SharedString& operator=(std::string value) {
    Set(std::move(value));
    return *this;
  }
  // Sets the new text and returns the old one in one step.
  std::string Exchange(std::string value);
  // Changes the text in one step: f gets the text by reference (the worker's "f" prefix).
  void Update(const std::function<void(std::string&)>& f);
  void Clear() { Set({}); }

  bool Empty() const;
  bool StartsWith(std::string_view prefix) const;
  bool operator==(std::string_view other) const;

  // Every non-empty text written since the last call, oldest first (only for a logging instance).
  std::vector<std::string> TakePosted();

 private:
  void Record(const std::string& value);
  mutable std::mutex mutex_;
  std::string value_;
  bool log_;
  std::vector<std::string> posted_;
};

}  // namespace tv::form
