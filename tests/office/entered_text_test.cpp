/*
 * Checks how typed cell text is read as a number and how such cells are stored and shown.
 * ReadEnteredNumber either turns a text into a value plus the number format that shows it exactly
 * as typed, or leaves it a text. The kEntries table drives the first two tests. One test reads the
 * texts directly. The other assigns them to cells, saves the workbook and inspects the saved xlsx.
 * The last test checks that a format the cell already has is kept only when it still shows the
 * number as written.
 */
#include <gtest/gtest.h>

#include "office_fixtures.h"
#include "platform/office/entered_text.h"
#include "platform/office/workbook.h"
#include "support/temp_dir.h"
#include "support/xlsx_cells.h"

namespace tv::office {
namespace {

// One typed text, the number it should read as, and the format code it should get; format is empty
// exactly when value is nullopt.
struct Entry {
  const char* text;
  std::optional<double> value;  // nothing: stays a text
  const char* format;
};

// Accepted texts use a comma for decimals and a space or no-break space for thousands groups of
// three. Rejected texts include leading zeros, a bare or trailing comma, a point decimal,
// surrounding words, a leading space, wrong grouping, impossible or single-digit-day dates and
// sixteen-digit strings.
const Entry kEntries[] = {
    {"2840,40", 2840.4, "0.00"},
    {"-9008,71", -9008.71, "0.00"},
    {"0,00", 0, "0.00"},
    {"-0,00", std::nullopt, ""},  // shows no minus as a number: kept as written
    {"12,345", 12.345, "0.000"},
    {"9237,98", 9237.98, "0.00"},
    {"7", 7, "0"},
    {"0", 0, "0"},
    {"2025", 2025, "0"},
    {"1 234,50", 1234.5, "#,##0.00"},
    {"1\xC2\xA0" "234\xC2\xA0" "567", 1234567, "#,##0"},
    {"12,50%", 0.125, "0.00%"},
    {"15.03.2025", 45731, "dd.mm.yyyy"},
    // Identifiers and what is no number.
    {"10001", std::nullopt, ""},          // an account number
    {"007", std::nullopt, ""},            // a document number with leading zeros
    {"164500", std::nullopt, ""},         // a postal index
    {"7701234567", std::nullopt, ""},     // INN
    {"123-456-789 01", std::nullopt, ""}, // SNILS
    {"+79001234567", std::nullopt, ""},
    {"01,5", std::nullopt, ""},
    {"12 34", std::nullopt, ""},
    {"1 2345", std::nullopt, ""},
    {"12,", std::nullopt, ""},
    {",5", std::nullopt, ""},
    {"12.5", std::nullopt, ""},           // a point is not this workstation's separator
    {"2840,40 руб.", std::nullopt, ""},
    {" 12", std::nullopt, ""},
    {"31.02.2025", std::nullopt, ""},
    {"1.03.2025", std::nullopt, ""},
    {"1234567890123456", std::nullopt, ""},
    {"-", std::nullopt, ""},
};

TEST(EnteredText, NumbersInTheWorkstationFormatAreReadAndIdentifiersStayTexts) {
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(e.text);
    const auto read = ReadEnteredNumber(e.text);
    // Presence is asserted first, so the dereferences below run only when both sides hold a
    // number.
    ASSERT_EQ(read.has_value(), e.value.has_value());
    if (!read) continue;
    EXPECT_DOUBLE_EQ(read->value, *e.value);
    EXPECT_EQ(read->format, e.format);
  }
}

// dir_ is declared before source_ and saved_, so it exists when their initializers call
// dir_.Path(). Each test gets a fresh sample workbook.
class EnteredCells : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteSampleWorkbook(source_); }
  test::TempDir dir_;
  std::filesystem::path source_ = dir_.Path() / "sample.xlsx";
  std::filesystem::path saved_ = dir_.Path() / "saved.xlsx";
};

TEST_F(EnteredCells, ATextThatReadsAsANumberIsStoredAsThatNumberAndShowsAsWritten) {
  {
    auto book = Workbook::Open(source_);
    Worksheet& sheet = book->Worksheets(1);
    int row = 30;
    // Plain assignment goes through entered-text reading. Rows start at 30 in column B, and row
    // ends one past the table for the line below.
    for (const Entry& e : kEntries) sheet.Cells(row++, 2) = e.text;
    // SetText skips the reading, so this row is expected to stay a shared string (checked at the
    // end).
    sheet.Cells(row, 2).SetText("2840,40");  // written as a text on purpose
    book->Save(saved_);
  }
  auto book = Workbook::Open(saved_);
  Worksheet& sheet = book->Worksheets(1);
  // The saved file is read directly, keyed by A1 address, so the check covers the stored cell kind
  // and not only what the engine reports.
  const auto cells = test::XlsxCells(saved_);
  int row = 30;
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(e.text);
    const std::string address = "B" + std::to_string(row);
    EXPECT_TRUE(ShowsAs(sheet.Cells(row, 2).Text(), e.text)) << "the cell shows what was written";
    ASSERT_TRUE(cells.contains(address));
    const test::XlsxCell& cell = cells.at(address);
    if (!e.value) {
      EXPECT_EQ(cell.kind, 's');
      EXPECT_EQ(cell.value, e.text);
    } else if (std::string_view(e.format) == "dd.mm.yyyy") {
      EXPECT_EQ(cell.kind, 'd');
      EXPECT_EQ(cell.value, "2025-03-15");
      EXPECT_EQ(cell.format, e.format);
    } else {
      EXPECT_EQ(cell.kind, 'n');
      EXPECT_DOUBLE_EQ(std::stod(cell.value), *e.value);
      EXPECT_EQ(sheet.Cells(row, 2).Value(), tv::Value(*e.value));
    }
    ++row;
  }
  // After the loop, row points at the SetText cell.
  EXPECT_EQ(cells.at("B" + std::to_string(row)).kind, 's');
}

TEST_F(EnteredCells, AFormatTheCellHasKeepsWhenItShowsTheNumberAsWritten) {
  auto book = Workbook::Open(source_);
  Worksheet& sheet = book->Worksheets(1);
  Styles& styles = book->GetStyles();
  // B40 gets bold plus 0.000, C40 gets 0.000, and D40 gets the text format "@".
  sheet.Cells(40, 2).Font().Bold(true).NumberFormat("0.000");
  sheet.Cells(40, 3).NumberFormat("0.000");
  sheet.Cells(40, 4).NumberFormat("@");
  // "12,500" has three decimals, which 0.000 shows unchanged, so that format stays. "12,50" under
  // 0.000 would show an extra zero, so C40's format becomes 0.00.
  sheet.Cells(40, 2) = "12,500";
  sheet.Cells(40, 3) = "12,50";
  sheet.Cells(40, 4) = "12,50";
  EXPECT_EQ(styles.FormatCode(sheet.StyleOf({40, 2})), "0.000");
  EXPECT_EQ(styles.FormatCode(sheet.StyleOf({40, 3})), "0.00") << "the format follows what was written";
  EXPECT_TRUE(styles.Bold(sheet.StyleOf({40, 2}))) << "the rest of the look stays";
  EXPECT_EQ(sheet.Cells(40, 3).Text(), "12,50");
  EXPECT_TRUE(sheet.Cells(40, 4).Value().IsText()) << "a cell formatted as text takes the text";
}

}  // namespace
}  // namespace tv::office
