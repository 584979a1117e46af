#pragma once
// Settings of the cash register that cannot be used: an unknown device, a password that is no number.
// What the register itself answers comes as a FiscalResult, never as this error.

#include <stdexcept>
#include <string>

namespace tv::fiscal {

class FiscalError : public std::runtime_error {
 public:
  explicit FiscalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tv::fiscal
