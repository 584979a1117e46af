#include "worker/exchange/bank_file.h"

#include <optional>
#include <string>

#include "data/loaded_files.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/month/import_values.h"

namespace tv::worker {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr size_t kDateField = 1, kAccountField = 6, kAmountField = 34;
// The bank writes its dates as 08-12-2026.
constexpr const char* kBankDateShape = "дд-мм-гггг";

// Field n (from 1): the text up to the next ";"; a field with no ";" after it reads as empty, so a line
// cut short gives no amount rather than a wrong one. With `cut` given, the field's text even when the line
// ends within it (the account number of a line cut just after it), and *cut tells whether it did.
std::string Field(std::string_view line, size_t n, bool* cut = nullptr) {
  if (cut != nullptr) *cut = true;
  size_t start = 0;
  for (size_t i = 1; i < n; ++i) {
    const size_t sep = line.find(';', start);
    if (sep == std::string_view::npos) return {};
    start = sep + 1;
  }
  const size_t end = line.find(';', start);
  if (end == std::string_view::npos) return cut != nullptr ? std::string(line.substr(start)) : std::string();
  if (cut != nullptr) *cut = false;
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

// The line (from 0) that the text's byte `at` lies on, counting CR LF, LF and CR alone as line ends.
size_t LinesBefore(std::string_view text, size_t at) {
  size_t lines = 0;
  for (size_t i = 0; i < at && i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++lines;
  return lines;
}

std::optional<size_t> FirstBadUtf8(std::string_view text) {
  const std::u32string chars = text::Decode(text);
  size_t at = 0;
  for (char32_t c : chars) {
    const std::string back = text::Encode(c);
    if (text.compare(at, back.size(), back) != 0) return at;
    at += back.size();
  }
  return std::nullopt;
}

// UTF-16 after its mark, as UTF-8; a unit cut off or a surrogate without its pair stops the file there.
std::string FromUtf16(std::string_view bytes, bool big_endian) {
  std::u32string chars;
  const auto unit = [&](size_t i) {
    const auto hi = static_cast<unsigned char>(bytes[big_endian ? i : i + 1]);
    const auto lo = static_cast<unsigned char>(bytes[big_endian ? i + 1 : i]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  // A file cut off names the last line it holds, even when the cut falls just after that line's end (or
  // between its CR and LF); a character spoilt inside names the line it stands on.
  const auto fail = [&](bool cut) {
    std::string read = text::Encode(chars);
    if (cut)
      while (!read.empty() && (read.back() == '\n' || read.back() == '\r')) read.pop_back();
    return BankFileError(LineNote(LinesBefore(read, read.size()), "файл в UTF-16 обрывается или испорчен"));
  };
  for (size_t i = 0; i < bytes.size(); i += 2) {
    if (i + 1 >= bytes.size()) throw fail(true);
    const char32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00) {
      if (i + 3 >= bytes.size()) throw fail(true);
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low >= 0xE000) throw fail(false);
      chars.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
      i += 2;
    } else if (u >= 0xDC00 && u < 0xE000) {
      throw fail(false);
    } else {
      chars.push_back(u);
    }
  }
  return text::Encode(chars);
}

}  // namespace

std::vector<std::string> BankFileLines(std::string_view bytes) {
  std::string text;
  if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
    text = FromUtf16(bytes.substr(2), bytes.starts_with(kUtf16BeBom));
  } else if (bytes.starts_with(kUtf8Bom)) {
    text = std::string(bytes.substr(kUtf8Bom.size()));
    if (const std::optional<size_t> bad = FirstBadUtf8(text))
      throw BankFileError(LineNote(LinesBefore(text, *bad), "текст не в кодировке UTF-8, хотя файл помечен ею"));
  } else {
    text = text::FromCp1251(bytes);
  }
  // CR LF, LF or CR alone end a line, as the file was saved.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::unordered_map<std::string, std::string> AccountsByNumber(MemTable& kart) {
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
    if (line.starts_with('=')) break;
    if (text::Trim(line).empty()) continue;
    bool cut = false;
    const std::string number(text::Trim(Field(line, kAccountField, &cut)));
    const std::string written_date(text::Trim(Field(line, kDateField)));
    const std::string date = Replace(written_date, '-', '.');
    const std::string written(text::Trim(Field(line, kAmountField)));
    const std::string amount_text = Replace(written, ',', '.');
    const std::optional<double> read = ReadAmountText(written);
    const std::optional<std::string> refusal = read ? AmountRefusal("сумма", written, *read, true) : std::nullopt;
    const double amount = read.value_or(0);
    const bool taken = read && !refusal;
    const auto day = os::ParseShortDate(date);
    out.records.push_back(data::RecordLine({text::ToLower(number), day ? os::FormatShortDate(*day) : date,
                                            taken ? data::KopecksText(amount) : amount_text}));
    // The line ends within its account number's field: the file is not whole, whoever the number names.
    if (cut && !number.empty()) {
      out.errors.push_back(LineNote(i, "строка обрывается на номере лицевого счета " + text::Head(number) +
                                           ": суммы в ней нет, файл записан не целиком"));
      continue;
    }
    const auto account = accounts.find(text::ToLower(number));
    if (account == accounts.end()) {
      out.skipped.push_back(LineNote(i, number.empty() ? "нет номера лицевого счета"
                                                       : "лицевой счет " + text::Head(number) + " не найден"));
      continue;
    }
    const std::optional<std::string> date_refusal =
        day ? PaymentDateRefusal("дата оплаты", written_date, *day) : std::nullopt;
    if (!day) {
      out.errors.push_back(LineNote(i, BadDateNote("дата оплаты", written_date, kBankDateShape)));
    } else if (date_refusal) {
      out.errors.push_back(LineNote(i, *date_refusal));
    } else if (written.empty()) {
      out.errors.push_back(LineNote(i, "сумма не указана"));
    } else if (!read) {
      out.errors.push_back(LineNote(i, "сумма \"" + text::Head(written) + "\" не число"));
    } else if (refusal) {
      out.errors.push_back(LineNote(i, *refusal));
    } else {
      out.payments.push_back({static_cast<int>(i), account->second, date, amount, amount_text, out.records.back(), written});
    }
  }
  return out;
}

}  // namespace tv::worker
