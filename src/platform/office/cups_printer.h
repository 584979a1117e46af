#pragma once
// Workbooks on paper: the PDF goes to the default CUPS destination through the print layer's queue.

#include "platform/office/office_services.h"

namespace tv::office {

class CupsPrinter final : public Printer {
 public:
  void PrintPdf(const std::filesystem::path& pdf, const std::string& title) override;
};

}  // namespace tv::office
