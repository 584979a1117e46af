/*
 * Builds operator-facing filter errors. The public constructor formats the message through
 * Describe and hands it to the private one, which also keeps the text, position and problem so
 * that WithTable can rebuild the message.
 */
#include "platform/memtable/memtable_error.h"

namespace tv {

namespace {
std::string Describe(const std::string& text, std::size_t position, const std::string& problem) {
  return "Ошибка в фильтре \"" + text + "\" в позиции " + std::to_string(position) + ": " + problem;
}
}  // namespace

FilterError::FilterError(std::string text, std::size_t position, std::string problem)
    : FilterError(Describe(text, position, problem), std::move(text), position, std::move(problem)) {}

FilterError::FilterError(std::string message, std::string text, std::size_t position, std::string problem)
    : MemTableError(std::move(message)), text_(std::move(text)), position_(position), problem_(std::move(problem)) {}

// The kept parts are reformatted, not the stored message, so the table prefix is never doubled.
FilterError FilterError::WithTable(const std::string& table) const {
  return FilterError("Таблица " + table + ": " + Describe(text_, position_, problem_), text_, position_, problem_);
}

}  // namespace tv
