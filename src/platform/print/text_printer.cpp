/*
 * Each job is handed over in two steps. The base printer's Prepare only stores the job, and its
 * Send calls Print. The CUPS printer instead draws the PDF in Prepare, so its Send only queues
 * bytes that are ready. Each Send expects the Prepared type made by the same class's Prepare.
 */
#include "platform/print/text_printer.h"

#include "platform/print/text_pdf.h"

namespace tv::print {

namespace {

struct PrinterKeptJob final : TextPrinter::Prepared {
  PrinterKeptJob(TextJob j, std::string t) : job(std::move(j)), title(std::move(t)) {}
  TextJob job;
  std::string title;
};

struct PrinterDrawnJob final : TextPrinter::Prepared {
  std::string pdf, title;
};

}  // namespace

std::unique_ptr<TextPrinter::Prepared> TextPrinter::Prepare(TextJob job, std::string title) const {
  return std::make_unique<PrinterKeptJob>(std::move(job), std::move(title));
}

void TextPrinter::Send(Prepared& job) {
  // A Prepared made by another class's Prepare makes this reference cast throw std::bad_cast.
  auto& kept = dynamic_cast<PrinterKeptJob&>(job);
  Print(kept.job, kept.title);
}

std::string PrinterName(const os::IniFile& ini) { return ini.Get(kPrinterKey); }

void CupsTextPrinter::Print(const TextJob& job, const std::string& title) { queue_.PrintPdf(RenderPdf(job, title), title); }

std::unique_ptr<TextPrinter::Prepared> CupsTextPrinter::Prepare(TextJob job, std::string title) const {
  auto drawn = std::make_unique<PrinterDrawnJob>();
  // Drawing here means RenderPdf's PrintError (no page, or a font that is not fixed-width) is
  // thrown from Prepare, on the preparing thread, before Send is reached.
  drawn->pdf = RenderPdf(job, title);
  drawn->title = std::move(title);
  return drawn;
}

void CupsTextPrinter::Send(Prepared& job) {
  auto& drawn = dynamic_cast<PrinterDrawnJob&>(job);
  queue_.PrintPdf(drawn.pdf, drawn.title);
}

}  // namespace tv::print
