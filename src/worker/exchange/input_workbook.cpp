#include "worker/exchange/input_workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "platform/office/number_format.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/month/import_values.h"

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
  // Without exponents, as every load reads a number's text: "1e5" typed into a cell is no amount.
  const auto [end, ec] = std::from_chars(first, digits.data() + digits.size(), value, std::chars_format::fixed);
  // "nan" and "inf" read as numbers by from_chars: they are no value of a sheet's cell.
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A cell's text without the control characters a sheet may carry as "_x0000_" or "_x001B_" escapes (NUL,
// ESC, ...): no value the program keeps holds them. Tabs and line ends stay. Bytes that are no UTF-8 are
// read as U+FFFD, which the database takes.
bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F;
}

std::string Trimmed(std::string text) {
  std::erase_if(text, IsControl);
  text = text::ValidUtf8(std::move(text));
  const std::string_view trimmed = text::Trim(text);
  if (trimmed.size() != text.size()) text = std::string(trimmed);
  return text;
}

}  // namespace

InputWorkbook::InputWorkbook(const std::filesystem::path& file)
    : book_(office::Workbook::Open(file)), sheet_(&book_->Worksheets(1)) {}

void InputWorkbook::UseColumns(std::vector<int> sheet_columns) { columns_ = std::move(sheet_columns); }

int InputWorkbook::SheetColumn(int col) const {
  if (columns_.empty()) return col;
  return col > 0 && static_cast<size_t>(col) < columns_.size() ? columns_[static_cast<size_t>(col)] : 0;
}

std::vector<std::string> InputWorkbook::SheetHeaders() const {
  const int last = sheet_->UsedRange().Column() + sheet_->UsedRange().ColumnsCount() - 1;
  std::vector<std::string> texts = sheet_->RowTexts(1, std::max(last, 1));
  for (std::string& t : texts) t = Trimmed(std::move(t));
  return texts;
}

std::string InputWorkbook::Header(int col) const { return Text(1, col); }

std::string InputWorkbook::Text(int row, int col) const {
  const int at = SheetColumn(col);
  return at == 0 ? std::string() : Trimmed(sheet_->ValueText({row, at}));
}

std::string InputWorkbook::Shown(int row, int col) const {
  const int at = SheetColumn(col);
  return at == 0 ? std::string() : Trimmed(sheet_->Text({row, at}));
}

std::vector<std::string> InputWorkbook::Texts(int row, int last_col) const {
  if (columns_.empty()) {
    std::vector<std::string> texts = sheet_->RowValueTexts(row, last_col);
    for (std::string& t : texts) t = Trimmed(std::move(t));
    return texts;
  }
  int last_at = 1;
  for (int col = 1; col <= last_col; ++col) last_at = std::max(last_at, SheetColumn(col));
  const std::vector<std::string> shown = sheet_->RowValueTexts(row, last_at);
  std::vector<std::string> texts(static_cast<size_t>(last_col) + 1);
  for (int col = 1; col <= last_col; ++col)
    if (const int at = SheetColumn(col); at > 0) texts[static_cast<size_t>(col)] = Trimmed(shown[static_cast<size_t>(at)]);
  return texts;
}

std::optional<std::string> InputWorkbook::Date(int row, int col, int first_year) const {
  const auto named = [&](const std::string& shown) {
    return "Значение поля \"" + Header(col) + "\" \"" + text::Head(shown) + "\"";
  };
  const auto outside = [&](const std::string& shown) {
    return std::invalid_argument(named(shown) + " вне пределов дат: с 01.01." + std::to_string(first_year) +
                                 " по 31.12." + std::to_string(kLastFileYear));
  };
  const int at = SheetColumn(col);
  if (at == 0) return std::nullopt;
  const Value v = sheet_->Value({row, at});
  if (v.IsNumber()) {
    const std::string code = book_->GetStyles().FormatCode(sheet_->StyleOf({row, at}));
    if (office::IsDateFormat(code)) {
      double serial = v.AsNumber().value_or(0);
      if (book_->Date1904()) serial += 1462;
      // A spreadsheet counts a 29 February 1900 that the calendar lacks: its days 1 to 59 are the first two
      // months of 1900, one day later than a count from 30.12.1899 gives, and its day 60 is no day at all.
      if (serial >= 1 && serial < 60) serial += 1;
      else if (serial >= 60 && serial < 61) throw std::invalid_argument(named(Text(row, col)) + " не дата");
      // Bounded before it is turned into a day: a serial of 1e300 has no day to fall on.
      const double first = os::ToSerial(std::chrono::year{first_year} / 1 / 1);
      static const double kPastLast = os::ToSerial(std::chrono::year{kLastFileYear + 1} / 1 / 1);
      if (!std::isfinite(serial) || serial < first || serial >= kPastLast) throw outside(Text(row, col));
      return os::FormatShortDate(os::SerialDate(serial));
    }
  }
  const std::string shown = Text(row, col);
  if (shown.empty()) return std::nullopt;
  const auto day = os::ParseShortDate(shown);
  if (!day) throw std::invalid_argument(named(shown) + " не дата");
  if (!WithinYears(*day, first_year, kLastFileYear)) throw outside(shown);
  return os::FormatShortDate(*day);
}

std::optional<double> InputWorkbook::Amount(int row, int col) const {
  const int at = SheetColumn(col);
  if (at == 0) return std::nullopt;
  const Value v = sheet_->Value({row, at});
  const std::string shown = Shown(row, col);
  // A TRUE or FALSE cell reads as the whole number 1 or 0 (a number cell reads as a fraction): no amount.
  if (v.IsInteger())
    throw std::invalid_argument("Значение поля \"" + Header(col) + "\" \"" + text::Head(shown) + "\" не число");
  if (v.IsNumber() && std::isfinite(v.AsNumber().value_or(0))) return v.AsNumber();
  if (shown.empty()) return std::nullopt;
  if (const auto n = InputNumber(shown)) return n;
  throw std::invalid_argument("Значение поля \"" + Header(col) + "\" \"" + text::Head(shown) + "\" не число");
}

std::vector<int> InputWorkbook::RowsHolding(int first, int except) const {
  const office::Range used = sheet_->UsedRange();
  const int last_col = used.Column() + used.ColumnsCount() - 1;
  const int skipped = SheetColumn(except);
  std::vector<int> rows;
  for (int row : sheet_->RowsWithCells(std::max(first, 1))) {
    const std::vector<std::string> cells = sheet_->RowValueTexts(row, last_col);
    for (int col = 1; col <= last_col; ++col)
      if (col != skipped && !Trimmed(cells[static_cast<size_t>(col)]).empty()) {
        rows.push_back(row);
        break;
      }
  }
  return rows;
}

std::string InputWorkbook::SheetName() const { return sheet_->Name(); }

int InputWorkbook::SheetCount() const { return book_->WorksheetCount(); }

void InputWorkbook::Note(int row, int col, const std::string& text) {
  if (const int at = SheetColumn(col); at > 0) sheet_->SetText({row, at}, text);
}

// The workbook's save writes a fresh file and renames it into place when complete: a disk that fills
// meanwhile leaves no part of it behind.
void InputWorkbook::SaveCopy(const std::filesystem::path& file) { book_->Save(file); }

std::filesystem::path NotesCopyPath(const std::filesystem::path& input) {
  return input.parent_path() / (input.stem().string() + " (ошибки)" + input.extension().string());
}

}  // namespace tv::worker
