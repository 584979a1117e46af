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

}  // namespace
}  // namespace tv::test
