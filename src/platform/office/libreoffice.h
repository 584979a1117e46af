#pragma once
// Conversions through LibreOffice in headless mode. One hidden LibreOffice with a profile of its own is
// started on first use and kept up, reached through a small Python bridge over a UNO pipe, so documents
// made one after another convert in a fraction of a second instead of a cold start each.

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>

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
  // Shuts LibreOffice down; the next conversion starts it again.
  void Stop();

 private:
  void StartLocked();
  void StopLocked();
  std::string Request(const std::string& line, int timeout_ms);
  std::string ReadLine(int timeout_ms);

  std::mutex mutex_;
  pid_t bridge_ = -1;
  int socket_ = -1;
  std::filesystem::path profile_;
  std::string buffer_;
};

}  // namespace tv::office
