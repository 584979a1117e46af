/*
 * Writes first-load test workbooks with libxlsxwriter, and supplies the header lists and account
 * rows the tests build them from. WriteInputSheet puts the headers on row 0 and each InputRow on
 * the rows below it. For each cell it picks the write call from the alternative the cell holds. A
 * row's cells must follow the column order of the matching header function.
 */
#include "input_sheets.h"

#include <xlsxwriter.h>

#include <map>
#include <stdexcept>

namespace tv::test {

void WriteInputSheet(const std::filesystem::path& file, const std::vector<std::string>& headers,
                     const std::vector<InputRow>& rows, const std::string& sheet_before) {
  lxw_workbook* book = workbook_new(file.c_str());
  if (book == nullptr) throw std::runtime_error("cannot write " + file.string());
  // A non-empty sheet_before adds an empty sheet ahead of "Лист1", so the data lands on the second
  // sheet.
  if (!sheet_before.empty()) workbook_add_worksheet(book, sheet_before.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Лист1");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd.mm.yyyy");
  std::map<std::string, lxw_format*> shown;  // one format of the book per number format
  // Each number-format code gets one format the first time it is asked for, and later cells with
  // that code reuse it. So two "0.00" cells share a single format.
  const auto format_of = [&](const std::string& code) {
    lxw_format*& f = shown[code];
    if (f == nullptr) {
      f = workbook_add_format(book);
      format_set_num_format(f, code.c_str());
    }
    return f;
  };
  for (size_t c = 0; c < headers.size(); ++c)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), headers[c].c_str(), nullptr);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const auto row = static_cast<lxw_row_t>(r + 1);
      const auto col = static_cast<lxw_col_t>(c);
      const InputCell& cell = rows[r][c];
      // The branches are tried in turn, and a cell matching none of them, such as std::monostate,
      // is left blank.
      if (const auto* s = std::get_if<std::string>(&cell)) {
        // An empty string also leaves the cell blank rather than writing an empty text.
        if (!s->empty()) worksheet_write_string(sheet, row, col, s->c_str(), nullptr);
      } else if (const auto* n = std::get_if<double>(&cell)) {
        worksheet_write_number(sheet, row, col, *n, nullptr);
      } else if (const auto* d = std::get_if<InputDay>(&cell)) {
        // A plain day is written at midnight under the dd.mm.yyyy format made above.
        lxw_datetime when{d->year, d->month, d->day, 0, 0, 0};
        worksheet_write_datetime(sheet, row, col, &when, date);
      } else if (const auto* f = std::get_if<InputShown>(&cell)) {
        // A shown value may be a day or a number, and either is written under its own format code.
        if (const auto* day = std::get_if<InputDay>(&f->value)) {
          lxw_datetime when{day->year, day->month, day->day, 0, 0, 0};
          worksheet_write_datetime(sheet, row, col, &when, format_of(f->format));
        } else {
          worksheet_write_number(sheet, row, col, std::get<double>(f->value), format_of(f->format));
        }
      }
    }
  // The file is only written on close, so a write failure surfaces here as the exception.
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::string> AccountHeaders() {
  return {"Лицевой счет", "ФИО",        "Населенный пункт", "Улица",     "Дом",        "Корпус",
          "Квартира",     "Проживает",  "Телефон",          "Участок",   "Контролер",  "Организация",
          "Юр. адрес",    "ИНН",        "КПП",              "Р/с",       "Резерв",     "Дата рождения",
          "Договор",      "Ошибки",     "Резерв 2",         "Дата начала"};
}
std::vector<std::string> PaymentHeaders() { return {"Лицевой счет", "Сумма", "Дата", "Документ", "Комментарий"}; }
std::vector<std::string> MeterHeaders() {
  return {"Лицевой счет", "Тип",        "Место",      "Установлен", "Поверка до", "Предыдущие",
          "Текущие",      "Номер",      "Пломба",     "Номер ГИС",  "Связь",      "Дата показаний"};
}
std::vector<std::string> ChargeHeaders() {
  return {"Лицевой счет", "Вид начисления", "Норматив", "Тариф", "Норма", "Тип нормы",
          "Норма с",      "Норма по",       "Коэффициент", "Прибор", "Услуга с", "Услуга по"};
}
std::vector<std::string> BalanceHeaders() { return {"Лицевой счет", "Количество", "Сумма", "Вид начисления", "Норматив"}; }

InputRow AccountRow(const std::string& number, const std::string& holder, const std::string& settlement,
                    const std::string& street, const std::string& house, const std::string& flat,
                    const std::string& residents) {
  // The row has 22 cells, one for each AccountHeaders column. Index 5 ("Корпус") and every column
  // after "Проживает" keep InputCell's default.
  InputRow row(22);
  row[0] = number;
  row[1] = holder;
  row[2] = settlement;
  row[3] = street;
  row[4] = house;
  row[6] = flat;
  row[7] = residents;
  return row;
}

}  // namespace tv::test
