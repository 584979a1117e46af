// "3.xlsx": the application for a court order on one or two A4 pages, columns B to P. The program writes
// the court and the magistrate (L3, L5), the applicant (B7, B10), the debtor (L14), the outgoing number
// lines (B15, B17), the sum and the debtor's data (H18 to H22), the grounds (B47), the claims (B69, B73),
// the annexes (D81 to D85) and the signer (K98). H22 keeps its text when the debtor has no identity row.

#include <utility>

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteCourtApplication(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  SetColumns(sheet, 1, 15, 6.5, form.style.text);

  lxw_format* title = FormFormat(form.book, 13, true);
  format_set_align(title, LXW_ALIGN_CENTER);
  lxw_format* bold = FormFormat(form.book, 11, true);
  format_set_text_wrap(bold);
  lxw_format* wrapped = FormFormat(form.book, 10);
  format_set_text_wrap(wrapped);
  format_set_align(wrapped, LXW_ALIGN_LEFT);
  format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* justified = FormFormat(form.book, 10);
  format_set_text_wrap(justified);
  format_set_align(justified, LXW_ALIGN_JUSTIFY);
  format_set_align(justified, LXW_ALIGN_VERTICAL_TOP);

  // Rows are 0-based here: row r of the program is r - 1. The addressee stands on the right, L to P.
  worksheet_merge_range(sheet, 1, 11, 1, 15, "Мировому судье", form.style.text);
  worksheet_merge_range(sheet, 2, 11, 2, 15, "", form.style.text);
  worksheet_merge_range(sheet, 4, 11, 4, 15, "", form.style.text);
  worksheet_merge_range(sheet, 6, 1, 7, 8, "", bold);
  worksheet_merge_range(sheet, 9, 1, 11, 8, "", wrapped);
  worksheet_set_row(sheet, 9, 18, nullptr);
  worksheet_set_row(sheet, 10, 18, nullptr);
  worksheet_set_row(sheet, 11, 18, nullptr);
  worksheet_merge_range(sheet, 12, 11, 12, 15, "Должник:", form.style.text);
  worksheet_merge_range(sheet, 13, 11, 13, 15, "", wrapped);
  worksheet_set_row(sheet, 13, 40, nullptr);
  worksheet_merge_range(sheet, 14, 1, 14, 8, "", form.style.text);
  worksheet_merge_range(sheet, 16, 1, 16, 8, "", form.style.text);
  for (int r : {17, 18, 20, 21}) worksheet_merge_range(sheet, r, 7, r, 15, "", form.style.text);
  worksheet_write_string(sheet, 21, 7, "Паспорт: сведения отсутствуют", form.style.text);
  worksheet_merge_range(sheet, 24, 1, 24, 15, "ЗАЯВЛЕНИЕ", title);
  worksheet_merge_range(sheet, 25, 1, 25, 15, "о выдаче судебного приказа", title);
  worksheet_merge_range(sheet, 27, 1, 30, 15,
                        "  Должник является потребителем услуг водоснабжения и водоотведения, предоставляемых "
                        "взыскателем, и в нарушение статей 153 и 155 Жилищного кодекса Российской Федерации не "
                        "вносит плату за них в установленный срок.",
                        justified);
  worksheet_merge_range(sheet, 46, 1, 49, 15, "", justified);
  worksheet_merge_range(sheet, 66, 1, 66, 15,
                        "  На основании изложенного, руководствуясь статьями 121-124 ГПК РФ,", justified);
  worksheet_merge_range(sheet, 67, 1, 67, 15, "ПРОШУ:", title);
  worksheet_merge_range(sheet, 68, 1, 71, 15, "", justified);
  worksheet_merge_range(sheet, 72, 1, 74, 15, "", justified);
  lxw_format* heading = FormFormat(form.book, 11, true);  // one line, never broken inside the word
  worksheet_merge_range(sheet, 76, 1, 76, 2, "Приложение:", heading);
  worksheet_merge_range(sheet, 77, 3, 77, 15, "1. Копия заявления для должника.", form.style.text);
  worksheet_merge_range(sheet, 78, 3, 78, 15, "2. Расчет задолженности.", form.style.text);
  worksheet_merge_range(sheet, 79, 3, 79, 15, "3. Выписка из лицевого счета.", form.style.text);
  for (int r : {80, 81, 82, 84}) worksheet_merge_range(sheet, r, 3, r, 15, "", form.style.text);
  worksheet_merge_range(sheet, 97, 1, 97, 9, "Представитель по доверенности  ________________", form.style.text);
  worksheet_merge_range(sheet, 97, 10, 97, 15, "", form.style.text);
  // The rows between the parts that the program leaves empty keep one line's gap; the rest of each band
  // is a thin row, so that the application reads on without large empty bands.
  for (auto [first, last] : {std::pair{31, 45}, {50, 65}, {85, 96}})
    for (int r = first + 1; r <= last; ++r) worksheet_set_row(sheet, static_cast<lxw_row_t>(r), 2, nullptr);
  Close(form.book, file);
}

}  // namespace tv::templates
