#pragma once
// The register of a workstation without one: every call goes into a journal file, one line per call with
// its time, name and value, appended and handed to the system at once, so the journal shows what a
// register would have printed even if the program stops right after. It keeps the one piece of state a
// register has that callers rely on, the open check, and its answers can be set to fail, so the
// handling of a register's errors can be exercised without a register.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/fiscal/fiscal_register.h"

namespace tv::fiscal {

inline constexpr int kJournalUnavailable = -1;  // the journal file cannot be written
inline constexpr int kNoOpenCheck = -2;         // CloseCheck without a sale before it

class JournalRegister final : public FiscalRegister {
 public:
  explicit JournalRegister(std::filesystem::path journal) : journal_(std::move(journal)) {}

  // From now on the call of that name ("Price", "Sale", "CloseCheck", ...) answers with the code and
  // message given and does nothing else (it is still written in the journal, with its answer).
  void FailOn(const std::string& call, int code, std::string message);
  void ClearFailures() { failures_.clear(); }
  bool CheckOpen() const { return check_open_; }
  const std::filesystem::path& Journal() const { return journal_; }

  FiscalResult SetPassword(int password) override;
  FiscalResult SetPrice(double price) override;
  FiscalResult SetQuantity(double quantity) override;
  FiscalResult SetTax1(int tax) override;
  FiscalResult SetTax2(int tax) override;
  FiscalResult SetTax3(int tax) override;
  FiscalResult SetTax4(int tax) override;
  FiscalResult SetStringForPrinting(const std::string& text) override;
  FiscalResult SetSumm1(double cash) override;
  FiscalResult Sale() override;
  FiscalResult CloseCheck() override;
  FiscalResult CancelCheck() override;

 private:
  // Writes the call's line (a property with its value, an operation without) with the answer it gets:
  // the journal's failure, the failure set for the call, or `answer`.
  FiscalResult Call(const std::string& name, std::optional<std::string> value, FiscalResult answer = {});

  std::filesystem::path journal_;
  std::map<std::string, FiscalResult> failures_;
  bool check_open_ = false;
};

}  // namespace tv::fiscal
