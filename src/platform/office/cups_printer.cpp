/*
 * Prints a PDF through the print layer's CUPS queue and rethrows its PrintError as an OfficeError
 * with the same text.
 */
#include "platform/office/cups_printer.h"

#include "platform/office/office_error.h"
#include "platform/print/cups_queue.h"
#include "platform/print/print_error.h"

namespace tv::office {

void CupsPrinter::PrintPdf(const std::filesystem::path& pdf, const std::string& title) {
  try {
    print::CupsQueue().PrintPdfFile(pdf, title);
  } catch (const print::PrintError& e) {
    throw OfficeError(e.what());
  }
}

}  // namespace tv::office
