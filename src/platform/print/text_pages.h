#pragma once
// Plain text laid out on fixed-width pages. A line longer than the page is wide is broken (at the last
// blank that fits, else at the width) and a document longer than a page runs on to the next page, so
// that no character is lost off the paper. Widths are counted in characters, not bytes.

#include <string>
#include <string_view>
#include <vector>

namespace tv::print {

struct TextPageFormat {
  int columns = 90;          // characters a line holds: the receipts are drawn for 90
  int lines_per_page = 100;  // the page length: two copies of a receipt fit on one sheet
};

using TextPage = std::vector<std::string>;

// The printed lines of a text: a line feed ends a line, carriage returns and other control characters
// are dropped (a tab counts as a blank), blanks at a line's end are dropped, long lines are broken.
std::vector<std::string> WrapText(std::string_view text, int columns);

// The pages of one print job.
class TextJob {
 public:
  // Throws PrintError for a format without columns or lines.
  explicit TextJob(TextPageFormat format = {});

  // A document of the job: it starts on a page of its own. An empty text gives an empty page.
  void AddText(std::string_view text);

  const TextPageFormat& Format() const { return format_; }
  const std::vector<TextPage>& Pages() const { return pages_; }

 private:
  TextPageFormat format_;
  std::vector<TextPage> pages_;
};

}  // namespace tv::print
