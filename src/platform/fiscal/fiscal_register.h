#pragma once
// The cash register as the payments screen drives it, in the register driver's own terms: properties
// set one at a time, then an operation that acts on them (a sale of Price x Quantity with the taxes,
// closing the check with the cash paid in Summ1). Every call answers with the register's result code
// and message: 0 is success, and the caller checks each answer before the next call, cancelling the
// open check when one fails, so a half-made check never stays open in the register.

#include <string>

namespace tv::fiscal {

struct FiscalResult {
  int code = 0;
  std::string message;
  bool Ok() const { return code == 0; }
};

class FiscalRegister {
 public:
  virtual ~FiscalRegister() = default;

  virtual FiscalResult SetPassword(int password) = 0;  // the register's operator password
  virtual FiscalResult SetPrice(double price) = 0;
  virtual FiscalResult SetQuantity(double quantity) = 0;
  // Tax groups of the next sale, each 0 (none) or the number of a tax rate of the register.
  virtual FiscalResult SetTax1(int tax) = 0;
  virtual FiscalResult SetTax2(int tax) = 0;
  virtual FiscalResult SetTax3(int tax) = 0;
  virtual FiscalResult SetTax4(int tax) = 0;
  virtual FiscalResult SetStringForPrinting(const std::string& text) = 0;
  virtual FiscalResult SetSumm1(double cash) = 0;  // cash paid, taken when the check is closed

  virtual FiscalResult Sale() = 0;         // adds a sale to the check, opening one if none is open
  virtual FiscalResult CloseCheck() = 0;   // prints and closes the open check
  virtual FiscalResult CancelCheck() = 0;  // cancels the open check; with none open it does nothing
};

}  // namespace tv::fiscal
