// How a first-load workbook's cells are read: the same number or date whatever way the sheet shows it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input_sheets.h"
#include "support/temp_dir.h"
#include "worker/exchange/input_workbook.h"

namespace tv::test {
namespace {

// Text cells with thousands grouped by an ordinary space, a no-break space (U+00A0) or a narrow no-break
// space (U+202F) are one amount, as a number cell of the same value is.
TEST(InputWorkbookCells, ThousandsSeparatorsOfEveryKindReadAlike) {
  struct Case {
    InputCell cell;
    double expected;
  };
  const std::vector<Case> cases = {
      {std::string("1 234,50"), 1234.5},
      {std::string("1\u00A0234,50"), 1234.5},
      {std::string("1\u202F234,50"), 1234.5},
      {std::string("1234.50"), 1234.5},
      {1234.5, 1234.5},
      {std::string("1\u00A0234\u00A0567,89"), 1234567.89},
      {std::string("-1\u00A0000"), -1000},
  };
  TempDir dir;
  std::vector<InputRow> rows;
  for (const Case& c : cases) rows.push_back({std::string("1001"), c.cell});
  WriteInputSheet(dir.Path() / "plat.xlsx", PaymentHeaders(), rows);
  const worker::InputWorkbook book(dir.Path() / "plat.xlsx");
  for (size_t i = 0; i < cases.size(); ++i) {
    const int row = static_cast<int>(i) + 2;
    const std::optional<double> read = book.Amount(row, 2);
    ASSERT_TRUE(read.has_value()) << book.Text(row, 2);
    EXPECT_DOUBLE_EQ(*read, cases[i].expected) << book.Text(row, 2);
  }
}

// A number cell goes into a text column by its value, every digit, whatever way the sheet shows it: never
// the exponent a General cell shows a long number in, never the ",0" of a format with places. Zeros a
// format pads in front of a whole number are its digits; a date shows as a date.
TEST(InputWorkbookCells, ANumberCellReadsAsItsValueWithEveryDigit) {
  struct Case {
    InputCell cell;
    std::string text;
  };
  const std::vector<Case> cases = {
      {771234567890.0, "771234567890"},                        // General shows 7,71235E+11
      {89161234567.0, "89161234567"},                          // General shows 89161234567 as it stands
      {1e20, "100000000000000000000"},                         // General shows 1E+20
      {InputShown{1234.0, "0.0"}, "1234"},                     // shown 1234,0
      {InputShown{12.5, "0.00"}, "12,5"},                      // shown 12,50
      {-30.25, "-30,25"},
      {InputShown{105012345.0, "0000000000"}, "0105012345"},  // an INN whose region starts with 0
      {InputShown{737625066765.0, "# ##0"}, "737625066765"},  // thousands grouped
      {0.1, "0,1"},
      {InputDay{2026, 12, 3}, "03.12.2026"},
      {std::string("7,71235E+11"), "7,71235E+11"},  // a text stays the text it is
  };
  TempDir dir;
  std::vector<InputRow> rows;
  for (const Case& c : cases) rows.push_back({std::string("1001"), std::monostate{}, std::monostate{}, c.cell});
  WriteInputSheet(dir.Path() / "plat.xlsx", PaymentHeaders(), rows);
  const worker::InputWorkbook book(dir.Path() / "plat.xlsx");
  for (size_t i = 0; i < cases.size(); ++i) {
    const int row = static_cast<int>(i) + 2;
    EXPECT_EQ(book.Text(row, 4), cases[i].text) << "row " << row << " shown " << book.Shown(row, 4);
  }
  EXPECT_EQ(book.Shown(2, 4), "7,71235E+11");
}

}  // namespace
}  // namespace tv::test
