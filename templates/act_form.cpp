/*
 * Builds the pieces that the act, the bill and the meter-reading act share: a party block, with a
 * caption beside a merged, wrapped area, and a table head of one row. It also sets the charge
 * list's columns and the head that spans them. ChargeColumns sets widths for B to K, and
 * ChargeHead's cells cover exactly those columns.
 */
#include "act_form.h"

namespace tv::templates {

void PartyBlock(Form& form, int first_row, int last_row, int last_col, const char* caption) {
  lxw_format* bold = FormFormat(form.book, 10, true);
  format_set_align(bold, LXW_ALIGN_VERTICAL_TOP);
  worksheet_write_string(form.sheet, static_cast<lxw_row_t>(first_row), 1, caption, bold);
  // The area starts at D (index 3), leaving C empty after the caption in B; a one-row block passes
  // first_row equal to last_row, as the contract line does with 14, 14.
  worksheet_merge_range(form.sheet, static_cast<lxw_row_t>(first_row), 3, static_cast<lxw_row_t>(last_row),
                        static_cast<lxw_col_t>(last_col), "", form.style.wrapped);
}

void OneRowHead(Form& form, int row, double height, const std::vector<HeadCell>& cells) {
  // Each call adds a new format to the workbook rather than reusing one.
  lxw_format* caption = FormFormat(form.book, 9, true);
  format_set_text_wrap(caption);
  format_set_align(caption, LXW_ALIGN_CENTER);
  format_set_align(caption, LXW_ALIGN_VERTICAL_CENTER);
  format_set_border(caption, LXW_BORDER_THIN);
  const auto r = static_cast<lxw_row_t>(row);
  worksheet_set_row(form.sheet, r, height, nullptr);
  for (const HeadCell& c : cells) {
    // A single column is written as a plain cell, since a merge needs at least two cells.
    if (c.first_col == c.last_col)
      worksheet_write_string(form.sheet, r, static_cast<lxw_col_t>(c.first_col), c.caption, caption);
    else
      worksheet_merge_range(form.sheet, r, static_cast<lxw_col_t>(c.first_col), r, static_cast<lxw_col_t>(c.last_col),
                            c.caption, caption);
  }
}

void ChargeColumns(Form& form) {
  SetColumns(form.sheet, 1, 1, 5, form.style.text);
  SetColumns(form.sheet, 2, 2, 26, form.style.text);
  // D to G stay narrow because the service name written in C runs on over them; ChargeHead merges
  // C to G (2..6) for its caption.
  SetColumns(form.sheet, 3, 6, 6, form.style.text);
  SetColumns(form.sheet, 7, 7, 10, form.style.text);
  SetColumns(form.sheet, 8, 8, 6, form.style.text);
  SetColumns(form.sheet, 9, 10, 12, form.style.text);
}

void ChargeHead(Form& form, int row, const char* service_caption) {
  // Traced: "№" in B, the service over C-G, then one column each for quantity, unit, price and sum
  // in H to K, matching ChargeColumns' widths.
  OneRowHead(form, row, 28,
             {{1, 1, "№"}, {2, 6, service_caption}, {7, 7, "Кол-во"}, {8, 8, "Ед."}, {9, 9, "Цена"}, {10, 10, "Сумма"}});
}

}  // namespace tv::templates
