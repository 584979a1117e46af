#include "platform/print/text_printer.h"

#include "platform/print/text_pdf.h"

namespace tv::print {

std::string PrinterName(const os::IniFile& ini) { return ini.Get(kPrinterKey); }

void CupsTextPrinter::Print(const TextJob& job, const std::string& title) { queue_.PrintPdf(RenderPdf(job, title), title); }

}  // namespace tv::print
