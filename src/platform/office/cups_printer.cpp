#include "platform/office/cups_printer.h"

#include <cups/cups.h>

#include "platform/office/office_error.h"

namespace tv::office {

void CupsPrinter::PrintPdf(const std::filesystem::path& pdf, const std::string& title) {
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
  if (!dest) {
    cupsFreeDests(count, dests);
    throw OfficeError("Не задан принтер по умолчанию");
  }
  std::string name = dest->name;
  cups_option_t* options = nullptr;
  int option_count = cupsAddOption("document-format", "application/pdf", 0, &options);
  int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), pdf.c_str(), title.c_str(), option_count, options);
  cupsFreeOptions(option_count, options);
  cupsFreeDests(count, dests);
  if (job == 0) throw OfficeError("Принтер " + name + " не принял документ: " + cupsLastErrorString());
}

}  // namespace tv::office
