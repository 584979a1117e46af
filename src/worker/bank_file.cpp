/*
 * Reads a bank's payment file. BankFileLines decodes the bytes (UTF-8 when they open with a
 * byte-order mark, otherwise converted from CP1251) and splits them into lines. AccountsByNumber
 * maps each account number, trimmed and lowercased, to its account id. CheckBankFile takes both
 * and sorts each line into a payment, a skipped line or an error, each note naming the line
 * counted from 1.
 */
#include "worker/bank_file.h"

#include <optional>

#include "cards/payment.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::worker {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Field numbers count from 1, as Field takes them.
constexpr size_t kDateField = 1, kAccountField = 6, kAmountField = 34;

// Field n (from 1): the text up to the next ";"; a field with no ";" after it reads as empty, so a line
// cut short gives no amount rather than a wrong one.
std::string Field(std::string_view line, size_t n) {
  // Field("a;b;c", 2) gives "b", while Field("a;b;c", 3) gives "" because no separator follows
  // "c".
  size_t start = 0;
  for (size_t i = 1; i < n; ++i) {
    const size_t sep = line.find(';', start);
    if (sep == std::string_view::npos) return {};
    start = sep + 1;
  }
  const size_t end = line.find(';', start);
  if (end == std::string_view::npos) return {};
  return std::string(line.substr(start, end - start));
}

std::string Replace(std::string s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

std::string LineNote(size_t index, const std::string& what) {
  return "Строка " + std::to_string(index + 1) + ": " + what;
}

}  // namespace

std::vector<std::string> BankFileLines(std::string_view bytes) {
  const std::string text =
      bytes.starts_with(kUtf8Bom) ? std::string(bytes.substr(kUtf8Bom.size())) : text::FromCp1251(bytes);
  std::vector<std::string> lines;
  size_t start = 0;
  // Empty lines inside the text are kept so each index stays the line's place in the file; a final
  // newline adds no empty line, since start then equals the size.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::unordered_map<std::string, std::string> AccountsByNumber(MemTable& kart) {
  // For a number held by more than one row, try_emplace keeps the first row's id.
  std::unordered_map<std::string, std::string> accounts;
  auto hold = kart.Hold();
  for (kart.First(); !kart.Eof(); kart.Next())
    accounts.try_emplace(text::ToLower(text::Trim(kart.FieldByName("kod").AsString())),
                         kart.FieldByName("id").AsString());
  return accounts;
}

BankFileCheck CheckBankFile(const std::vector<std::string>& lines,
                            const std::unordered_map<std::string, std::string>& accounts) {
  BankFileCheck out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // A line opening with '=' ends the payments; nothing after it is read.
    if (line.starts_with('=')) break;
    if (text::Trim(line).empty()) continue;
    const std::string number(text::Trim(Field(line, kAccountField)));
    const auto account = accounts.find(text::ToLower(number));
    // An unknown or missing number skips the line rather than counting it as an error.
    if (account == accounts.end()) {
      out.skipped.push_back(LineNote(i, number.empty() ? "нет номера лицевого счета"
                                                       : "лицевой счет " + number + " не найден"));
      continue;
    }
    const std::string date = Replace(std::string(text::Trim(Field(line, kDateField))), '-', '.');
    const std::string amount_text = Replace(std::string(text::Trim(Field(line, kAmountField))), ',', '.');
    const std::optional<double> amount = cards::ParseAmount(amount_text);
    // The date is checked first, then whether an amount is present, then whether it parses, so a
    // line gets at most one error; an amount "12,50" is parsed as "12.50".
    if (!os::ParseShortDate(date)) {
      out.errors.push_back(LineNote(i, "дата оплаты \"" + date + "\" не читается"));
    } else if (amount_text.empty()) {
      out.errors.push_back(LineNote(i, "сумма не указана"));
    } else if (!amount) {
      out.errors.push_back(LineNote(i, "сумма \"" + amount_text + "\" не число"));
    } else {
      out.payments.push_back({static_cast<int>(i), account->second, date, *amount, amount_text});
    }
  }
  return out;
}

}  // namespace tv::worker
