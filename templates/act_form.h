#pragma once
// What the act of services, the bill and the act of meter readings share: the parties' blocks, where the
// program writes one long line each into a merged, wrapped area, and a table head of one row.

#include <vector>

#include "form_style.h"

namespace tv::templates {

// A caption in column B and a merged, wrapped area from column D to `last_col` over rows first..last
// (0-based), which the program fills from its top-left cell.
void PartyBlock(Form& form, int first_row, int last_row, int last_col, const char* caption);

struct HeadCell {
  int first_col, last_col;  // 0-based; merged when they differ
  const char* caption;
};
// The captions of a table in one row, bold, wrapped, centred and framed.
void OneRowHead(Form& form, int row, double height, const std::vector<HeadCell>& cells);

// The act's and the bill's columns (B item number; C-G service, the name running on over D-G; H quantity;
// I unit; J price; K sum) and their list's head in `row` (0-based) with the service column's caption.
void ChargeColumns(Form& form);
void ChargeHead(Form& form, int row, const char* service_caption);

}  // namespace tv::templates
