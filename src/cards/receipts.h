#pragma once
// Printing the text receipt on the workstation's printer and selling the fiscal receipt on its cash
// register, both named in tarvelon.ini. The register is opened on the first sale and kept for the run,
// since it holds the state of its open check.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cards/text_receipt.h"
#include "platform/fiscal/fiscal_register.h"
#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kFiscalKind = "e";
inline constexpr const char* kReceiptNotPrinted = "Квитанция не напечатана!";
inline constexpr const char* kNoFiscalReceipt = "Оплата проведена, но фискальный чек не пробит!";

// Sells one item of the amount with the text and closes the check. Every answer of the register is
// checked; on the first failure the open check is cancelled and that answer returned.
fiscal::FiscalResult SellFiscalReceipt(fiscal::FiscalRegister& r, int password, double amount,
                                       const std::string& text);

class ReceiptDevices {
 public:
  explicit ReceiptDevices(std::filesystem::path program_dir) : dir_(std::move(program_dir)) {}
  // Throws print::PrintError.
  void Print(const std::string& text, const std::string& title);
  // Throws fiscal::FiscalError for settings it cannot use.
  fiscal::FiscalResult SellFiscal(double amount, const std::string& text);

 private:
  std::filesystem::path dir_;
  std::unique_ptr<fiscal::FiscalRegister> register_;
  int password_ = 0;
};

// The receipt of the open card's rows read again as stored (ShowStoredCard, cards/nach.h): another
// workstation may have cancelled a payment or changed a price since the card read them. None when that read
// fails, told as kReceiptNotPrinted. Event thread.
std::optional<ReceiptData> StoredReceipt(program::Program& p, ReceiptCaller caller);

// Event thread, "КВИТАНЦИЯ" after a payment: prints the receipt, closes the panel, and sells the fiscal
// receipt for the fiscal kind. A failure says so; the payment stays posted.
void ReceiptAfterPayment(program::Program& p, ReceiptDevices& devices);
// Event thread, the card's print item: the receipt of the card's month as it stands.
void ReceiptFromPrintMenu(program::Program& p, ReceiptDevices& devices);

}  // namespace tv::cards
