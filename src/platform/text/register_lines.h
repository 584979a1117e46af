#pragma once
// The registers the bank and the post office take: lines of ";"-separated fields in Windows-1251, each
// ended by CR LF, no byte-order mark, no quoting. A field cannot hold the separator or a line break, which
// would shift every later column of the line for the reader, so each field is cleaned of them: ";", CR and
// LF become blanks.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tv::text {

class RegisterLines {
 public:
  // Whether the last field is followed by ";" too (some registers end every field with it).
  enum class Last { Bare, Separated };

  // A line written as it stands (a header such as "#Date_Begin:01.12.2026").
  void AddText(std::string_view utf8);
  void AddFields(std::initializer_list<std::string_view> fields, Last last = Last::Bare);

  size_t LineCount() const { return lines_; }
  // The file's bytes: Windows-1251, CR LF after every line (converted a block at a time, not line by line).
  std::string Bytes() const;

 private:
  // The text that a line is about to take, in the last block or a fresh one: a register of the whole month
  // runs to megabytes, which one growing string would copy again at every doubling.
  std::string& Room(size_t bytes);

  std::vector<std::string> blocks_;  // whole lines each
  size_t lines_ = 0;
};

// A field without ";", CR or LF (each becomes a blank).
std::string RegisterField(std::string_view utf8);

}  // namespace tv::text
