#pragma once
// The system printer for plain-text documents (receipts): a job of fixed-width pages drawn as PDF and
// sent to CUPS. Screens and jobs take the interface, so a test can give them a printer of its own.

#include <string>

#include "platform/os/ini_file.h"
#include "platform/print/cups_queue.h"
#include "platform/print/text_pages.h"

namespace tv::print {

class TextPrinter {
 public:
  virtual ~TextPrinter() = default;
  // One print job of all the job's pages; throws PrintError.
  virtual void Print(const TextJob& job, const std::string& title) = 0;
};

// The CUPS destination that receipts go to: the key's value in tarvelon.ini, the server's default
// destination when the key is missing or empty.
inline constexpr const char* kPrinterKey = "print.printer";
std::string PrinterName(const os::IniFile& ini);

class CupsTextPrinter final : public TextPrinter {
 public:
  explicit CupsTextPrinter(std::string destination = {}) : queue_(std::move(destination)) {}
  void Print(const TextJob& job, const std::string& title) override;

 private:
  CupsQueue queue_;
};

}  // namespace tv::print
