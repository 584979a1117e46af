#include "platform/print/text_pages.h"

#include "platform/print/print_error.h"
#include "platform/text/text.h"

namespace tv::print {
namespace {

// One line as printed: control characters out, tabs as blanks, no blanks at the end.
std::u32string Clean(std::u32string_view line) {
  std::u32string out;
  out.reserve(line.size());
  for (char32_t c : line) {
    if (c == U'\t') out += U' ';
    else if (c >= 0x20 && c != 0x7F) out += c;
  }
  while (!out.empty() && out.back() == U' ') out.pop_back();
  return out;
}

void Wrap(std::u32string line, size_t columns, std::vector<std::string>& out) {
  while (line.size() > columns) {
    // The last blank within the width (a blank right after it fits too) breaks the line there; the
    // blanks around the break are not carried over.
    size_t cut = line.find_last_of(U' ', columns);
    size_t end = cut, rest = cut;
    if (cut == std::u32string::npos || line.find_first_not_of(U' ') > cut) {
      end = rest = columns;
    } else {
      end = line.find_last_not_of(U' ', cut) + 1;
      rest = line.find_first_not_of(U' ', cut);
    }
    out.push_back(text::Encode(std::u32string_view(line).substr(0, end)));
    line.erase(0, rest);
  }
  out.push_back(text::Encode(line));
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int columns) {
  std::vector<std::string> lines;
  std::u32string all = text::Decode(text);
  std::u32string_view rest(all);
  while (true) {
    size_t lf = rest.find(U'\n');
    Wrap(Clean(rest.substr(0, lf)), static_cast<size_t>(columns), lines);
    if (lf == std::u32string_view::npos) break;
    rest.remove_prefix(lf + 1);
    if (rest.empty()) break;  // a final line feed ends the last line, it opens no new one
  }
  return lines;
}

TextJob::TextJob(TextPageFormat format) : format_(format) {
  if (format_.columns <= 0 || format_.lines_per_page <= 0)
    throw PrintError("Неверный формат страницы: " + std::to_string(format_.columns) + " знаков, " +
                     std::to_string(format_.lines_per_page) + " строк");
}

void TextJob::AddText(std::string_view text) {
  pages_.emplace_back();
  for (std::string& line : WrapText(text, format_.columns)) {
    if (static_cast<int>(pages_.back().size()) == format_.lines_per_page) pages_.emplace_back();
    pages_.back().push_back(std::move(line));
  }
}

}  // namespace tv::print
