#pragma once
// Every failure of the printing layer: no printer, a printer that refuses the job, a font that cannot
// keep the columns. The message is meant for the operator.

#include <stdexcept>
#include <string>

namespace tv::print {

class PrintError : public std::runtime_error {
 public:
  explicit PrintError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tv::print
