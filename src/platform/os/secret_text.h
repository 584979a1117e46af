#pragma once
// A password's text, wiped from memory when it goes: the copies a login passes through (the settings file's
// bytes, the connect string, a parameter block) leave nothing behind in freed memory for a swap file or a
// later look at the process to find. It is a string everywhere a string is read; what it takes over from a
// plain string is that string's to wipe.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tv::os {

// Overwrites every byte the string holds (its whole capacity, the short-string buffer included) and empties it.
void Wipe(std::string& text);

class SecretText : public std::string {
 public:
  SecretText() = default;
  // Implicit, as a string's: a login is written {"SYSDBA", password}.
  SecretText(const char* text) : std::string(text) {}
  SecretText(std::string_view text) : std::string(text) {}
  SecretText(const std::string& text) : std::string(text) {}
  SecretText(std::string&& text) noexcept : std::string(std::move(text)) {}
  SecretText(const SecretText& other) : std::string(other) {}
  SecretText(SecretText&& other) noexcept : std::string(std::move(other)) {}
  // Assignment wipes what was held first: a longer value would otherwise free the old buffer unwiped.
  SecretText& operator=(SecretText other) noexcept {
    Wipe(*this);
    swap(other);
    return *this;
  }
  ~SecretText() { Wipe(*this); }

  // Room for `bytes` without moving the text while it grows (a move frees the old buffer unwiped).
  static SecretText WithRoom(std::size_t bytes);
};

}  // namespace tv::os
