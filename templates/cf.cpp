// cf.xlsx: the invoice in its statutory layout over columns A to AA. The program writes the number (F2)
// and the date (N2), the seller and the buyer (F4, T4), their addresses (F5, T5), taxpayer numbers and
// registration codes (F6, T6), the payment document line (F10) and the buyer's legal address (B11), the
// rows of charges from row 21 down, and the total and the signatures under them.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

namespace {

struct Label {
  int row, col;
  const char* text;
};

}  // namespace

void WriteCf(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  worksheet_set_landscape(sheet);
  // B to E hold the longest label ("К платежно-расчетному документу") beside its value; each column of
  // the table is as wide as the longest word of its caption, so that no word breaks inside.
  SetColumns(sheet, 0, 0, 4, form.style.text);
  SetColumns(sheet, 1, 4, 8.5, form.style.text);
  SetColumns(sheet, 5, 6, 5, form.style.text);
  SetColumns(sheet, 7, 8, 4, form.style.text);
  SetColumns(sheet, 9, 9, 9, form.style.text);
  SetColumns(sheet, 10, 12, 4.5, form.style.text);
  SetColumns(sheet, 13, 13, 9, form.style.text);
  SetColumns(sheet, 14, 16, 10, form.style.text);
  SetColumns(sheet, 17, 17, 8, form.style.text);
  SetColumns(sheet, 18, 18, 11, form.style.text);
  SetColumns(sheet, 19, 20, 6, form.style.text);
  SetColumns(sheet, 21, 22, 11, form.style.text);
  SetColumns(sheet, 23, 26, 4, form.style.text);

  lxw_format* note = FormFormat(form.book, 7);
  format_set_text_wrap(note);
  format_set_align(note, LXW_ALIGN_RIGHT);
  worksheet_set_row(sheet, 0, 30, nullptr);
  worksheet_merge_range(sheet, 0, 18, 0, 26,
                        "Приложение № 1 к постановлению Правительства Российской Федерации от 26 декабря 2011 г. № 1137",
                        note);
  lxw_format* title = FormFormat(form.book, 11, true);
  lxw_format* value = FormFormat(form.book, 10);
  format_set_bottom(value, LXW_BORDER_THIN);
  worksheet_write_string(sheet, 1, 1, "СЧЕТ-ФАКТУРА №", title);
  worksheet_merge_range(sheet, 1, 5, 1, 10, "", value);
  worksheet_write_string(sheet, 1, 12, "от", title);
  worksheet_merge_range(sheet, 1, 13, 1, 17, "", value);
  worksheet_write_string(sheet, 1, 19, "(1)", form.style.text);
  worksheet_write_string(sheet, 2, 1, "ИСПРАВЛЕНИЕ №", title);
  worksheet_merge_range(sheet, 2, 5, 2, 10, "--", value);
  worksheet_write_string(sheet, 2, 12, "от", title);
  worksheet_merge_range(sheet, 2, 13, 2, 17, "--", value);
  worksheet_write_string(sheet, 2, 19, "(1а)", form.style.text);

  const Label labels[] = {{3, 1, "Продавец:"},
                          {4, 1, "Адрес:"},
                          {5, 1, "ИНН/КПП продавца:"},
                          {6, 1, "Грузоотправитель и его адрес:"},
                          {7, 1, "Грузополучатель и его адрес:"},
                          {8, 1, "Валюта: наименование, код"},
                          {3, 15, "Покупатель:"},
                          {4, 15, "Адрес:"},
                          {5, 15, "ИНН/КПП покупателя:"},
                          {6, 15, "Идентификатор государственного контракта, договора (соглашения):"},
                          {9, 1, "К платежно-расчетному документу"}};
  for (const Label& l : labels)
    worksheet_write_string(sheet, static_cast<lxw_row_t>(l.row), static_cast<lxw_col_t>(l.col), l.text,
                           form.style.text);
  for (int row = 3; row <= 5; ++row) {
    worksheet_merge_range(sheet, static_cast<lxw_row_t>(row), 5, static_cast<lxw_row_t>(row), 14, "", value);
    worksheet_merge_range(sheet, static_cast<lxw_row_t>(row), 19, static_cast<lxw_row_t>(row), 26, "", value);
  }
  worksheet_merge_range(sheet, 6, 5, 6, 14, "он же", value);
  worksheet_merge_range(sheet, 7, 5, 7, 14, "--", value);
  worksheet_merge_range(sheet, 8, 5, 8, 14, "Российский рубль, 643", value);
  worksheet_merge_range(sheet, 9, 5, 9, 14, "", value);

  // The table's head: the statutory captions over rows 14 to 19, the columns' numbers in row 20.
  lxw_format* caption = FormFormat(form.book, 7);
  format_set_text_wrap(caption);
  format_set_align(caption, LXW_ALIGN_CENTER);
  format_set_align(caption, LXW_ALIGN_VERTICAL_CENTER);
  format_set_border(caption, LXW_BORDER_THIN);
  struct Head {
    int first, last;
    const char* caption;
    const char* number;
  };
  const Head heads[] = {
      {0, 0, "№ п/п", "1"},
      {1, 6, "Наименование товара (описание выполненных работ, оказанных услуг), имущественного права", "1а"},
      {7, 8, "Код вида товара", "1б"},
      {9, 9, "Единица измерения: код", "2"},
      {10, 12, "Единица измерения: условное обозначение (национальное)", "2а"},
      {13, 13, "Коли-чество (объем)", "3"},
      {14, 14, "Цена (тариф) за единицу измерения", "4"},
      {15, 15, "Стоимость товаров (работ, услуг), имущественных прав без налога - всего", "5"},
      {16, 16, "В том числе сумма акциза", "6"},
      {17, 17, "Налоговая ставка", "7"},
      {18, 18, "Сумма налога, предъявляемая покупателю", "8"},
      {19, 20, "Стоимость товаров (работ, услуг), имущественных прав с налогом - всего", "9"},
      {21, 21, "Страна происхождения товара: цифровой код", "10"},
      {22, 22, "Страна происхождения товара: краткое наименование", "10а"},
      {23, 26, "Регистрационный номер декларации на товары или регистрационный номер партии товара, подлежащего "
               "прослеживаемости", "11"},
  };
  for (const Head& h : heads) {
    const auto first = static_cast<lxw_col_t>(h.first), last = static_cast<lxw_col_t>(h.last);
    worksheet_merge_range(sheet, 13, first, 18, last, h.caption, caption);
    if (first == last)
      worksheet_write_string(sheet, 19, first, h.number, caption);
    else
      worksheet_merge_range(sheet, 19, first, 19, last, h.number, caption);
  }
  Close(form.book, file);
}

}  // namespace tv::templates
