/*
 * Builds the workbooks the spreadsheet tests open, using libxlsxwriter, and offers small file
 * helpers plus a Printer that copies each PDF into a folder. WriteSampleWorkbook uses NumberFormat
 * for every custom format code.
 */
#include "office_fixtures.h"

#include <xlsxwriter.h>

#include <fstream>
#include <stdexcept>

namespace tv::test {

// Each call adds a new format to the book; libxlsxwriter owns it until workbook_close.
lxw_format* NumberFormat(lxw_workbook* book, const char* code) {
  lxw_format* f = workbook_add_format(book);
  format_set_num_format(f, code);
  return f;
}

// libxlsxwriter rows and columns are zero-based, so row 1 is the second sheet row and the merge
// covers A9:D9.
void WriteSampleWorkbook(const std::filesystem::path& file) {
  lxw_workbook* book = workbook_new(file.c_str());
  lxw_worksheet* data = workbook_add_worksheet(book, "Данные");
  lxw_worksheet* second = workbook_add_worksheet(book, "Второй");
  auto format = [&](const char* code) { return NumberFormat(book, code); };
  worksheet_write_string(data, 0, 0, "Лицевой счет", nullptr);
  worksheet_write_string(data, 0, 1, "Сумма", nullptr);
  worksheet_write_number(data, 1, 0, 1001, nullptr);
  worksheet_write_number(data, 1, 1, 1234.5, format("#,##0.00"));
  worksheet_write_number(data, 2, 1, 2.675, format("0.00"));
  worksheet_write_number(data, 3, 1, 45000, format("dd.mm.yyyy"));
  worksheet_write_number(data, 4, 1, 45000, format("mmmm yyyy"));
  lxw_format* builtin_date = workbook_add_format(book);
  // Set by index rather than by code, so the engine must resolve built-in format 14 itself.
  format_set_num_format_index(builtin_date, 14);
  worksheet_write_number(data, 5, 1, 45000.75, builtin_date);
  worksheet_write_number(data, 6, 1, 0.125, format("0.0%"));
  worksheet_write_number(data, 7, 1, 1.0 / 3, nullptr);
  worksheet_merge_range(data, 8, 0, 8, 3, "Объединено", nullptr);
  lxw_data_validation validation{};
  // value_list takes non-const char pointers and must end with nullptr.
  char yes[] = "да", no[] = "нет";
  char* list[] = {yes, no, nullptr};
  validation.validate = LXW_VALIDATION_TYPE_LIST;
  validation.value_list = list;
  worksheet_data_validation_range(data, 9, 0, 19, 0, &validation);
  worksheet_write_string(second, 0, 0, "Второй лист", nullptr);
  // workbook_close is what writes the file, so failures surface only here.
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Binary mode keeps the bytes unchanged.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// TARVELON_PROGRAM_DIR must be defined at compile time.
std::filesystem::path ProgramDir() { return TARVELON_PROGRAM_DIR; }

void PdfCatcher::PrintPdf(const std::filesystem::path& pdf, const std::string& title) {
  // The count is raised before Last() is used, so the first PDF becomes printed-1.pdf. Overwriting
  // replaces a file left in the folder under the same name.
  ++count_;
  title_ = title;
  std::filesystem::copy_file(pdf, Last(), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace tv::test
