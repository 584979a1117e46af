/*
 * Stands in for a cash register by appending a line to a journal file for each call and answering
 * as a register would. Every setter and operation goes through Call, which picks the answer (a
 * failure set with FailOn overrides the default), writes the line, and turns a write error into
 * kJournalUnavailable. Sale, CloseCheck and CancelCheck change the open-check flag only on a
 * successful answer, and CloseCheck with no open check answers kNoOpenCheck.
 */
#include "platform/fiscal/journal_register.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/os/workstation_format.h"

namespace tv::fiscal {
namespace {

constexpr const char* kNoError = "Ошибок нет";
// The operator password is not written down: the journal is an ordinary file.
constexpr const char* kHiddenPassword = "***";

std::string Number(double value) {
  char buf[32];
  // With no format given, to_chars writes the shortest text that reads back as the same double, so
  // 12.5 gives "12.5".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

// One call, one line: a line break inside a value would split it.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

// Appends with one write on a file opened for appending, so lines of two programs never interleave.
std::string Append(const std::filesystem::path& file, const std::string& line) {
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  std::string error;
  // Loops because write may take fewer bytes than asked. An interrupted write is retried, and any
  // other error stops the loop.
  for (size_t done = 0; done < line.size() && error.empty();) {
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno != EINTR) error = std::strerror(errno);
    if (n > 0) done += static_cast<size_t>(n);
  }
  // A failing close is reported only when no write error came before it.
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  return error;
}

}  // namespace

void JournalRegister::FailOn(const std::string& call, int code, std::string message) {
  failures_[call] = FiscalResult{code, std::move(message)};
}

FiscalResult JournalRegister::Call(const std::string& name, std::optional<std::string> value, FiscalResult answer) {
  // A set failure replaces every answer, even CloseCheck's kNoOpenCheck.
  if (auto failure = failures_.find(name); failure != failures_.end()) answer = failure->second;
  // Every success carries the same fixed message, whatever text the given answer had.
  if (answer.Ok()) answer.message = kNoError;
  std::string line = os::FormatDateTime("dd.mm.yyyy hh:mm:ss", os::Now()) + " " + name;
  if (value) line += " = " + OneLine(*value);
  if (!answer.Ok()) line += " -> " + std::to_string(answer.code) + " " + OneLine(answer.message);
  // An unwritable journal outranks any answer, so the call fails and the open-check flag stays as
  // it was.
  if (std::string error = Append(journal_, line + "\n"); !error.empty())
    return {kJournalUnavailable, "Нет записи в журнал кассы " + journal_.string() + ": " + error};
  return answer;
}

FiscalResult JournalRegister::SetPassword(int) { return Call("Password", kHiddenPassword); }
FiscalResult JournalRegister::SetPrice(double price) { return Call("Price", Number(price)); }
FiscalResult JournalRegister::SetQuantity(double quantity) { return Call("Quantity", Number(quantity)); }
FiscalResult JournalRegister::SetTax1(int tax) { return Call("Tax1", std::to_string(tax)); }
FiscalResult JournalRegister::SetTax2(int tax) { return Call("Tax2", std::to_string(tax)); }
FiscalResult JournalRegister::SetTax3(int tax) { return Call("Tax3", std::to_string(tax)); }
FiscalResult JournalRegister::SetTax4(int tax) { return Call("Tax4", std::to_string(tax)); }
FiscalResult JournalRegister::SetStringForPrinting(const std::string& text) { return Call("StringForPrinting", text); }
FiscalResult JournalRegister::SetSumm1(double cash) { return Call("Summ1", Number(cash)); }

FiscalResult JournalRegister::Sale() {
  FiscalResult r = Call("Sale", std::nullopt);
  if (r.Ok()) check_open_ = true;
  return r;
}

FiscalResult JournalRegister::CloseCheck() {
  FiscalResult r = Call("CloseCheck", std::nullopt, check_open_ ? FiscalResult{} : FiscalResult{kNoOpenCheck, "Чек не открыт"});
  if (r.Ok()) check_open_ = false;
  return r;
}

FiscalResult JournalRegister::CancelCheck() {
  FiscalResult r = Call("CancelCheck", std::nullopt);
  if (r.Ok()) check_open_ = false;
  return r;
}

}  // namespace tv::fiscal
