#pragma once
// One CUPS destination: the printer named, or the server's default destination when the name is empty
// (the CUPS_SERVER environment variable and the usual client settings say which server). Documents go
// as PDF: the print queue turns them into what the printer takes.

#include <filesystem>
#include <string>
#include <string_view>

namespace tv::print {

class CupsQueue {
 public:
  explicit CupsQueue(std::string destination = {}) : destination_(std::move(destination)) {}

  // One job of one copy; throw PrintError when the destination is unknown or refuses the job.
  void PrintPdf(std::string_view pdf, const std::string& title) const;
  void PrintPdfFile(const std::filesystem::path& pdf, const std::string& title) const;

  const std::string& Destination() const { return destination_; }

 private:
  std::string destination_;
};

}  // namespace tv::print
