#pragma once
// The default printer of CUPS (the CUPS_SERVER environment variable and the usual client settings say
// which server). PDF goes as it is: the print queue turns it into what the printer takes.

#include "platform/office/office_services.h"

namespace tv::office {

class CupsPrinter final : public Printer {
 public:
  void PrintPdf(const std::filesystem::path& pdf, const std::string& title) override;
};

}  // namespace tv::office
