// The register of one payment kind filled straight into its template, for what the driven tests cannot
// reach cheaply: a register longer than a sheet of the work file's format.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "memtable/rows.h"
#include "platform/office/workbook.h"
#include "worker/documents/payment_registers.h"

namespace tv::worker {
namespace {

constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;

std::vector<std::vector<Value>> Payments(int count) {
  std::vector<std::vector<Value>> rows(static_cast<size_t>(count), {"1", "05.03.2025", 10.0, "о", "Иванова"});
  return rows;
}

TEST(KindRegister, IsRefusedWhenItsLinesWouldNotFitAnXlsSheet) {
  MemTable accounts("accounts"), payments("payments");
  tv::testing::Load(accounts, {{"ID", T}, {"KOD", T}, {"NAME", T}, {"ADR", T}}, {{"1", "1001", "Иванов", "Лесная 1"}});
  const KindRegisterSetup setup{"Касса", "о", std::chrono::year{2025} / 3 / 1, std::chrono::year{2025} / 3 / 31,
                                "Кассир", "Иванова И.И."};
  const std::vector<Column> columns = {{"ID", T}, {"DAT", T}, {"SUMMA", F}, {"PR_SUB", T}, {"RAB_M", T}};
  // 65 530 lines leave rows for the summary and the signature on the sheet's last row; one more does not.
  for (auto [count, fits] : {std::pair{65530, true}, std::pair{65531, false}}) {
    SCOPED_TRACE(count);
    tv::testing::Load(payments, columns, Payments(count));
    auto book = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / kKindRegisterTemplate);
    office::Worksheet& sheet = book->ActiveSheet();
    if (fits) {
      FillKindRegister(sheet, accounts, payments, setup);
      EXPECT_EQ(sheet.Cells(65536, 1).Text(), "Кассир ______________ Иванова И.И.");
    } else {
      EXPECT_THROW(FillKindRegister(sheet, accounts, payments, setup), std::runtime_error);
      EXPECT_EQ(sheet.Cells(4, 1).Text(), "") << "nothing written";
    }
  }
}

}  // namespace
}  // namespace tv::worker
