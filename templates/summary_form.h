#pragma once
// The month's summary sheets (balance, realisation, meters, imbalance) share one form: the organisation
// (B2), the title with the month (B3), the filter line (B4), then a table head whose first caption, the
// group's kind (budget or settlement), the program writes into B5 over columns B to E, the figures'
// captions from column F on and the columns' numbers beneath; the program writes the lines below it.

#include <string>
#include <vector>

namespace tv::templates {

// A caption spanning `span` figure columns above the captions of its columns.
struct CaptionGroup {
  int span;
  const char* caption;
};

// groups empty: captions in row 5, numbers in row 6, lines from row 7; otherwise the groups in row 5, the
// captions in row 6, numbers in row 7, lines from row 8. landscape for the wide sheets.
void WriteSummaryForm(const std::string& file, const std::vector<const char*>& captions,
                      const std::vector<CaptionGroup>& groups, bool landscape);

}  // namespace tv::templates
