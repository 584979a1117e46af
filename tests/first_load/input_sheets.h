#pragma once
// Workbooks as the company prepares them for a first load, written by libxlsxwriter: one sheet, the
// headers in row 1, then the rows; a cell holds a text, a number or a date (a date cell with its format).

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace tv::test {

struct InputDay {
  int year, month, day;
};
// A number or a date shown through a number format of its own ("0.00", "d mmmm yyyy"), as an accountant
// formats a column.
struct InputShown {
  std::variant<double, InputDay> value;
  std::string format;
};
using InputCell = std::variant<std::monostate, std::string, double, InputDay, InputShown>;
using InputRow = std::vector<InputCell>;

// sheet_before: the name of an empty sheet put before the data's, as a book whose first sheet is its
// author's notes has one; none when empty.
void WriteInputSheet(const std::filesystem::path& file, const std::vector<std::string>& headers,
                     const std::vector<InputRow>& rows, const std::string& sheet_before = {});

// The headers of the five workbooks, as many columns as each kind reads (the accounts' 22).
std::vector<std::string> AccountHeaders();
std::vector<std::string> PaymentHeaders();
std::vector<std::string> MeterHeaders();
std::vector<std::string> ChargeHeaders();
std::vector<std::string> BalanceHeaders();

// An account row: number, holder, settlement, street, house, flat, residents; the rest empty up to column 22.
InputRow AccountRow(const std::string& number, const std::string& holder, const std::string& settlement,
                    const std::string& street, const std::string& house, const std::string& flat,
                    const std::string& residents);

}  // namespace tv::test
