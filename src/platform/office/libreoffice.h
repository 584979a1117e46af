#pragma once
// Conversions through LibreOffice in headless mode. One hidden LibreOffice with a profile of its own is
// started on first use and kept up, reached through a small Python bridge over a UNO pipe, so documents
// made one after another convert in a fraction of a second instead of a cold start each.
//
// Where the environment names a running LibreOffice's pipe (TARVELON_OFFICE_PIPE, set by the test run for
// its one warm LibreOffice), the bridge attaches to that one and leaves it running at the end; when
// nothing answers there, a LibreOffice of its own is started as usual.

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/office/office_services.h"

namespace tv::office {

class LibreOffice final : public Converter {
 public:
  LibreOffice() = default;
  ~LibreOffice() override;
  LibreOffice(const LibreOffice&) = delete;
  LibreOffice& operator=(const LibreOffice&) = delete;

  // The process-wide instance; LibreOffice itself starts with the first conversion or Start().
  static LibreOffice& Shared();

  // Starts LibreOffice now (for instance while the program starts) so the first document is fast.
  void Start();
  void Convert(const std::filesystem::path& source, const std::filesystem::path& target, FileFormat format) override;
  // One load of the source for every target: a large sheet is read by LibreOffice once for buf.xls and
  // the PDF to print.
  void ConvertAll(const std::filesystem::path& source, std::span<const Conversion> targets) override;
  // Shuts LibreOffice down (or lets go of a shared one); the next conversion starts it again.
  void Stop();
  // The pipe name the LibreOffice started here listens on (by default one of its own, unique on the
  // machine), so that other processes can attach to it. Before Start.
  void ListenOn(std::string pipe);

 private:
  void StartLocked();
  // Starts the bridge with args and reads its first line; true on "ready", else the bridge is stopped and
  // message says why.
  bool LaunchBridge(const std::vector<std::string>& args, std::string& message);
  void StopLocked();
  std::string Request(const std::string& line, int timeout_ms);
  std::string ReadLine(int timeout_ms);

  std::mutex mutex_;
  pid_t bridge_ = -1;
  int socket_ = -1;
  std::filesystem::path profile_;
  std::string buffer_;
  std::string pipe_;
};

}  // namespace tv::office
