/*
 * Sends receipts to the workstation's printer and to its fiscal register. ReceiptDevices reads the
 * ini file in the program directory on every print, and opens the register from that file on the
 * first sale only, keeping the register and its password for later sales. The card-level entries
 * first reread the stored card through StoredReceipt and print through PrintReceipt, which turns
 * printer failures into the operator's refusal. ReceiptAfterPayment goes on to the fiscal sale
 * only after a successful print of a fiscal-kind payment.
 */
#include "cards/receipts.h"

#include <optional>

#include "cards/nach.h"
#include "cards/payment.h"
#include "data/db_settings.h"
#include "platform/fiscal/fiscal_error.h"
#include "platform/fiscal/fiscal_settings.h"
#include "platform/os/ini_file.h"
#include "platform/print/print_error.h"
#include "platform/print/text_printer.h"
#include "platform/sql/db_error.h"

namespace tv::cards {

namespace {

// The tax values sent with every sale, for SetTax1 to SetTax4 in turn.
constexpr int kTax1 = 1, kTax2 = 1, kTax3 = 0, kTax4 = 0;

// Prints and tells the operator when the printer fails; true when it printed.
bool PrintReceipt(program::Program& p, ReceiptDevices& devices, const ReceiptData& d) {
  // Failures while the receipt text is built or printed are both told as kReceiptNotPrinted; any
  // other exception passes on to the caller.
  try {
    devices.Print(TextReceipt(d), "Квитанция №" + d.number);
    return true;
  } catch (const print::PrintError& e) {
    p.Refuse(kReceiptNotPrinted, e.what());
    return false;
  } catch (const ReceiptReadingError& e) {
    p.Refuse(kReceiptNotPrinted, e.what());
    return false;
  }
}

}  // namespace

fiscal::FiscalResult SellFiscalReceipt(fiscal::FiscalRegister& r, int password, double amount,
                                       const std::string& text) {
  using Step = std::function<fiscal::FiscalResult()>;
  // The order is the order the register receives them: password, price, quantity 1, the four
  // taxes, the sale, the check's text, the paid sum equal to the price, and the close.
  const Step steps[] = {
      [&] { return r.SetPassword(password); }, [&] { return r.SetPrice(amount); },
      [&] { return r.SetQuantity(1); },        [&] { return r.SetTax1(kTax1); },
      [&] { return r.SetTax2(kTax2); },        [&] { return r.SetTax3(kTax3); },
      [&] { return r.SetTax4(kTax4); },        [&] { return r.Sale(); },
      [&] { return r.SetStringForPrinting(text); }, [&] { return r.SetSumm1(amount); },
      [&] { return r.CloseCheck(); }};
  for (const Step& step : steps) {
    const fiscal::FiscalResult result = step();
    if (!result.Ok()) {
      // CancelCheck's own answer is not checked; the failing step's answer is what the caller
      // sees.
      r.CancelCheck();
      return result;
    }
  }
  return {};
}

void ReceiptDevices::Print(const std::string& text, const std::string& title) {
  // Loaded on each print, so a printer changed in the file is used from the next receipt on.
  const os::IniFile ini = os::IniFile::Load(dir_ / data::kIniFileName);
  print::TextJob job;
  job.AddText(text);
  print::CupsTextPrinter(print::PrinterName(ini)).Print(job, title);
}

fiscal::FiscalResult ReceiptDevices::SellFiscal(double amount, const std::string& text) {
  // Settings are read on the first sale only. If loading or opening throws, register_ stays empty,
  // and the next sale tries again.
  if (!register_) {
    const fiscal::FiscalSettings settings =
        fiscal::LoadFiscalSettings(os::IniFile::Load(dir_ / data::kIniFileName), dir_);
    register_ = fiscal::OpenRegister(settings);
    password_ = settings.password;
  }
  return SellFiscalReceipt(*register_, password_, amount, text);
}

std::optional<ReceiptData> StoredReceipt(program::Program& p, ReceiptCaller caller) {
  try {
    // Only a database error is refused here; other exceptions pass on.
    ShowStoredCard(p);
  } catch (const sql::DbError& e) {
    p.Refuse(kReceiptNotPrinted, e.what());
    return std::nullopt;
  }
  return ReceiptFromCard(p, caller);
}

void ReceiptAfterPayment(program::Program& p, ReceiptDevices& devices) {
  program::TForm1& f = p.form;
  const std::optional<ReceiptData> d = StoredReceipt(p, ReceiptCaller::AfterPayment);
  const bool printed = d && PrintReceipt(p, devices, *d);
  // The panel closes and focKart is cut to its first character whether or not the receipt printed;
  // an empty focKart stays empty.
  f.Image57.Hide();
  f.Image47.Hide();
  p.g.focKart.Update([](std::string& k) { k = k.substr(0, 1); });
  // rfind at position 0 tests whether Edit18 starts with kFiscalKind, and a failed print skips the
  // fiscal sale.
  if (!printed || f.Edit18.Text().rfind(kFiscalKind, 0) != 0) return;
  // An amount that does not parse is sold as 0.
  const double amount = ParseAmount(f.Edit22.Text()).value_or(0);
  try {
    const fiscal::FiscalResult result = devices.SellFiscal(amount, FiscalText(d->charges));
    if (!result.Ok()) p.Refuse(kNoFiscalReceipt, std::to_string(result.code) + ": " + result.message);
  } catch (const fiscal::FiscalError& e) {
    p.Refuse(kNoFiscalReceipt, e.what());
  }
}

void ReceiptFromPrintMenu(program::Program& p, ReceiptDevices& devices) {
  // Print only: no fiscal sale and no panel changes.
  if (const std::optional<ReceiptData> d = StoredReceipt(p, ReceiptCaller::PrintMenu)) PrintReceipt(p, devices, *d);
}

}  // namespace tv::cards
