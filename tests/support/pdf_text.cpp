/*
 * Runs poppler's command-line tools through a shell pipe and turns what they print into text, a
 * page count or fixed-width lines. CommandOutput is the shared path: each other function builds a
 * command line and parses its output. PdfFixedWidthPages rebuilds each line from pdftotext's word
 * boxes, placing words at columns set by the median character width.
 */
#include "support/pdf_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <regex>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/text/text.h"

namespace tv::test {

std::string CommandOutput(const std::string& command) {
  // pclose is the deleter, so the pipe closes on every return or throw; the command's exit status
  // is never checked.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

std::string PdfText(const std::filesystem::path& pdf) { return CommandOutput("/usr/bin/pdftotext -layout '" + pdf.string() + "' -"); }

std::vector<std::vector<std::string>> PdfFixedWidthPages(const std::filesystem::path& pdf) {
  struct Word {
    double x, y;
    std::u32string text;
  };
  auto unescape = [](std::string t) {
    // "&amp;" goes last, so "&amp;lt;" becomes "&lt;", not "<".
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
      for (size_t p = 0; (p = t.find(from, p)) != std::string::npos; p += std::strlen(to)) t.replace(p, std::strlen(from), to);
    return t;
  };
  std::string html = CommandOutput("/usr/bin/pdftotext -bbox '" + pdf.string() + "' -");
  // The yMax group is not captured, so group 4 is the word's text.
  std::regex word_re(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  std::vector<std::vector<std::string>> pages;
  size_t pos = 0;
  while ((pos = html.find("<page ", pos)) != std::string::npos) {
    size_t end = html.find("</page>", pos);
    std::string page = html.substr(pos, end - pos);
    pos = end;
    std::vector<Word> words;
    std::vector<double> cells;
    double left = 1e9;
    for (std::sregex_iterator it(page.begin(), page.end(), word_re), e; it != e; ++it) {
      Word w{std::stod((*it)[1]), std::stod((*it)[2]), text::Decode(unescape((*it)[4]))};
      // Width per character: a box 30 points wide holding 5 letters gives 6.
      cells.push_back((std::stod((*it)[3]) - w.x) / static_cast<double>(w.text.size()));
      left = std::min(left, w.x);
      words.push_back(std::move(w));
    }
    std::vector<std::string>& lines = pages.emplace_back();
    // A page without words still gets its empty list, so page indices stay aligned.
    if (words.empty()) continue;
    // The median, so a few odd words do not shift the column grid.
    std::nth_element(cells.begin(), cells.begin() + static_cast<long>(cells.size() / 2), cells.end());
    double cell = cells[cells.size() / 2];
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    std::u32string line;
    double y = words.front().y;
    for (const Word& w : words) {
      // A word more than half a point lower starts a new line.
      if (w.y > y + 0.5) {
        lines.push_back(text::Encode(line));
        line.clear();
        y = w.y;
      }
      // With left 36 and cell 6, a word at x 72 lands in column 6; a word landing inside earlier
      // text overwrites it.
      auto column = static_cast<size_t>(std::lround((w.x - left) / cell));
      if (line.size() < column) line.resize(column, U' ');
      line.replace(std::min(column, line.size()), w.text.size(), w.text);
    }
    lines.push_back(text::Encode(line));
  }
  return pages;
}

int PdfPages(const std::filesystem::path& pdf) {
  std::istringstream info(CommandOutput("/usr/bin/pdfinfo '" + pdf.string() + "'"));
  for (std::string line; std::getline(info, line);)
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  // No "Pages:" line, as when pdfinfo cannot read the file.
  return 0;
}

}  // namespace tv::test
