/*
 * Builds the table head shared by the month's summary sheets. It sets four narrow name columns B
 * to E and one 12-wide figure column per caption from F. It writes empty supplier and title cells
 * and an optional row of group captions. WriteTableHead then writes the captions, and the kind
 * cell is merged down beside them. All head rows repeat on every printed page.
 */
#include "summary_form.h"

#include "form_style.h"

namespace tv::templates {

void WriteSummaryForm(const std::string& file, const std::vector<const char*>& captions,
                      const std::vector<CaptionGroup>& groups, bool landscape) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  if (landscape) worksheet_set_landscape(sheet);
  constexpr int kName = 1, kFigures = 5;  // columns B and F, 0-based
  SetColumns(sheet, kName, kName + 3, 7, form.style.text);
  // One figure column per caption. For example, sved's ten captions take columns F to O (0-based 5
  // to 14).
  SetColumns(sheet, kFigures, kFigures + static_cast<int>(captions.size()) - 1, 12, form.style.text);

  lxw_format* supplier = FormFormat(form.book, 10, true);
  lxw_format* title = FormFormat(form.book, 14, true);
  worksheet_set_row(sheet, 2, 22, nullptr);
  worksheet_write_string(sheet, 1, 1, "", supplier);
  worksheet_write_string(sheet, 2, 1, "", title);

  lxw_format* caption = CaptionFormat(form.book);

  int head = 4;  // row 5, 0-based
  if (!groups.empty()) {
    worksheet_set_row(sheet, static_cast<lxw_row_t>(head), 30, nullptr);
    int col = kFigures;
    for (const CaptionGroup& g : groups) {
      // Groups lie side by side from F. For example, real2's spans 2,2,2,2,1 give F:G, H:I, J:K,
      // L:M and N, covering its nine captions.
      const auto first = static_cast<lxw_col_t>(col), last = static_cast<lxw_col_t>(col + g.span - 1);
      // A one-column group is written as a plain cell instead of a merge.
      if (g.span > 1)
        worksheet_merge_range(sheet, static_cast<lxw_row_t>(head), first, static_cast<lxw_row_t>(head), last, g.caption,
                              caption);
      else
        worksheet_write_string(sheet, static_cast<lxw_row_t>(head), first, g.caption, caption);
      col += g.span;
    }
    // With groups the captions move down to row 6, and every row below moves down with them.
    ++head;
  }
  // The group's kind over the head's rows of columns B to E: the program writes it.
  worksheet_merge_range(sheet, 4, kName, static_cast<lxw_row_t>(head + 1), kName + 3, "", caption);
  WriteTableHead(form, head, kFigures, captions);
  worksheet_set_row(sheet, static_cast<lxw_row_t>(head), 45, nullptr);
  // Repeats everything from row 5 through the numbers row.
  worksheet_repeat_rows(sheet, 4, static_cast<lxw_row_t>(head + 1));
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
