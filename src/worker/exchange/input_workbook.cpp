#include "worker/exchange/input_workbook.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "platform/office/number_format.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::worker {
namespace {

std::optional<double> InputNumber(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  // Thousands grouped with blanks, as a sheet may show them: an ordinary space, or the no-break space
  // (U+00A0) and narrow no-break space (U+202F) a spreadsheet's Russian number format puts there.
  std::string digits;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    if (text.compare(i, 2, "\xC2\xA0") == 0) {
      ++i;
      continue;
    }
    if (text.compare(i, 3, "\xE2\x80\xAF") == 0) {
      i += 2;
      continue;
    }
    digits += text[i];
  }
  if (digits.empty()) return std::nullopt;
  double value = 0;
  const char* first = digits.data() + (digits.front() == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(first, digits.data() + digits.size(), value);
  // "nan" and "inf" read as numbers by from_chars: they are no value of a sheet's cell.
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

InputWorkbook::InputWorkbook(const std::filesystem::path& file)
    : book_(office::Workbook::Open(file)), sheet_(&book_->Worksheets(1)) {}

std::string InputWorkbook::Header(int col) const { return Text(1, col); }

std::string InputWorkbook::Text(int row, int col) const {
  return std::string(text::Trim(sheet_->Text({row, col})));
}

std::vector<std::string> InputWorkbook::Texts(int row, int last_col) const {
  std::vector<std::string> texts = sheet_->RowTexts(row, last_col);
  for (std::string& t : texts) {
    const std::string_view trimmed = text::Trim(t);
    if (trimmed.size() != t.size()) t = std::string(trimmed);
  }
  return texts;
}

std::optional<std::string> InputWorkbook::Date(int row, int col) const {
  const Value v = sheet_->Value({row, col});
  if (v.IsNumber()) {
    const std::string code = book_->GetStyles().FormatCode(sheet_->StyleOf({row, col}));
    if (office::IsDateFormat(code)) {
      double serial = v.AsNumber().value_or(0);
      if (book_->Date1904()) serial += 1462;
      return os::FormatShortDate(os::SerialDate(serial));
    }
  }
  const std::string shown = Text(row, col);
  if (shown.empty()) return std::nullopt;
  if (const auto day = os::ParseShortDate(shown)) return os::FormatShortDate(*day);
  throw std::invalid_argument("Значение поля \"" + Header(col) + "\" \"" + shown + "\" не дата");
}

std::optional<double> InputWorkbook::Amount(int row, int col) const {
  const Value v = sheet_->Value({row, col});
  if (v.IsNumber() && std::isfinite(v.AsNumber().value_or(0))) return v.AsNumber();
  const std::string shown = Text(row, col);
  if (shown.empty()) return std::nullopt;
  if (const auto n = InputNumber(shown)) return n;
  throw std::invalid_argument("Значение поля \"" + Header(col) + "\" \"" + shown + "\" не число");
}

void InputWorkbook::Note(int row, int col, const std::string& text) { sheet_->SetText({row, col}, text); }

void InputWorkbook::SaveCopy(const std::filesystem::path& file) {
  std::filesystem::path part = file;
  part += ".part";
  book_->Save(part);
  std::filesystem::rename(part, file);
}

std::filesystem::path NotesCopyPath(const std::filesystem::path& input) {
  return input.parent_path() / (input.stem().string() + " (ошибки)" + input.extension().string());
}

}  // namespace tv::worker
