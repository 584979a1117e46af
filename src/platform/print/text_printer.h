#pragma once
// The system printer for plain-text documents (receipts): a job of fixed-width pages drawn as PDF and
// sent to CUPS. Screens and jobs take the interface, so a test can give them a printer of its own.

#include <memory>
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

  // A long run hands its jobs over in two steps, so that the costly one (drawing the pages) runs for
  // several jobs at once on other threads while an earlier job is sent: Prepare may be called from any
  // thread, concurrently, and touches nothing of the printer's; Send takes the prepared jobs one at a
  // time, in their order. By default Prepare keeps the job and Send prints it.
  struct Prepared {
    virtual ~Prepared() = default;
  };
  virtual std::unique_ptr<Prepared> Prepare(TextJob job, std::string title) const;
  // Throws PrintError, as Print does.
  virtual void Send(Prepared& job);
};

// The CUPS destination that receipts go to: the key's value in tarvelon.ini, the server's default
// destination when the key is missing or empty.
inline constexpr const char* kPrinterKey = "print.printer";
std::string PrinterName(const os::IniFile& ini);

class CupsTextPrinter final : public TextPrinter {
 public:
  explicit CupsTextPrinter(std::string destination = {}) : queue_(std::move(destination)) {}
  void Print(const TextJob& job, const std::string& title) override;
  // The pages drawn as PDF ahead of their turn.
  std::unique_ptr<Prepared> Prepare(TextJob job, std::string title) const override;
  void Send(Prepared& job) override;

 private:
  CupsQueue queue_;
};

}  // namespace tv::print
