#pragma once
// Errors of the in-memory tables. Their texts reach the operator through the message line, so they are
// written in Russian and name the table, the field or the filter text concerned.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace tv {

class MemTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A filter text that cannot be read or does not fit the table. position counts characters from 1.
class FilterError : public MemTableError {
 public:
  FilterError(std::string text, std::size_t position, std::string problem);
  // The same error told on behalf of a table ("Таблица <name>: ...").
  FilterError WithTable(const std::string& table) const;

  const std::string& Text() const { return text_; }
  std::size_t Position() const { return position_; }
  const std::string& Problem() const { return problem_; }

 private:
  FilterError(std::string message, std::string text, std::size_t position, std::string problem);
  std::string text_;
  std::size_t position_;
  std::string problem_;
};

}  // namespace tv
