#pragma once
// Every failure of the spreadsheet layer: a workbook that cannot be read or written, a cell or sheet that
// does not exist, LibreOffice or the printer refusing. The message is meant for the operator.

#include <stdexcept>
#include <string>

namespace tv::office {

class OfficeError : public std::runtime_error {
 public:
  explicit OfficeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tv::office
