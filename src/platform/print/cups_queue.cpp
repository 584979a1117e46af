#include "platform/print/cups_queue.h"

#include <cups/cups.h>

#include <fstream>
#include <iterator>

#include "platform/print/print_error.h"

namespace tv::print {
namespace {

constexpr int kConnectTimeoutMs = 5000;

// Whether the print service answers at all: a destination that cannot be found on a server nobody
// answers for is no missing printer.
void RequireService() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
  if (http != nullptr) {
    httpClose(http);
    return;
  }
  // errno no longer says why: the library has closed its socket since.
  throw PrintError("Служба печати недоступна (" + std::string(cupsServer()) + "): не отвечает");
}

// The name of the destination a job goes to, checked against what the server offers, so that a
// misspelt printer name is told as such and not as a refused job.
std::string ResolveDestination(const std::string& wanted) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, wanted.empty() ? nullptr : wanted.c_str(), nullptr);
  std::string name = dest ? dest->name : "";
  cupsFreeDests(dest ? 1 : 0, dest);
  if (!name.empty()) return name;
  RequireService();
  throw PrintError(wanted.empty() ? "Не задан принтер по умолчанию" : "Принтер " + wanted + " не найден");
}

}  // namespace

void CupsQueue::PrintPdf(std::string_view pdf, const std::string& title) const {
  std::string name = ResolveDestination(destination_);
  auto refused = [&] { return PrintError("Принтер " + name + " не принял документ: " + cupsLastErrorString()); };
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) throw refused();
  bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
              cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
  // The document must be finished in any case: it ends the request the job is waiting on.
  bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str()) == IPP_STATUS_OK;
  if (!sent || !finished) {
    PrintError error = refused();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
    throw error;
  }
}

void CupsQueue::PrintPdfFile(const std::filesystem::path& pdf, const std::string& title) const {
  std::ifstream in(pdf, std::ios::binary);
  if (!in) throw PrintError("Не удалось прочитать файл " + pdf.string());
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  PrintPdf(bytes, title);
}

}  // namespace tv::print
