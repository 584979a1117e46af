#pragma once
// What a printed PDF says, as poppler's tools read it: the tests check paper by its text.

#include <filesystem>
#include <string>
#include <vector>

namespace tv::test {

// What a command (one of poppler's tools) prints on its standard output; throws when it cannot be run.
std::string CommandOutput(const std::string& command);

// The text of a PDF file as pdftotext reads it (layout kept, pages separated by form feeds).
std::string PdfText(const std::filesystem::path& pdf);
// Pages of a PDF file as pdfinfo counts them.
int PdfPages(const std::filesystem::path& pdf);

// The pages of a PDF drawn in a fixed-width font, line by line as drawn: the blanks between words are
// restored from where the words stand (columns counted from the page's leftmost character), so a line
// reads exactly as it was composed. Lines without any character are left out.
std::vector<std::vector<std::string>> PdfFixedWidthPages(const std::filesystem::path& pdf);

}  // namespace tv::test
