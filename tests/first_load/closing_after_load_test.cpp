// What a services or meters workbook stores, the next closing reads: a cell left empty or holding no value
// of its column either takes the value the card gives a service that is not told one, or refuses its row
// naming the row and the column; the month then closes with every row the load kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "first_load_fixture.h"

namespace tv::panels::test {
namespace {

struct StoredCase {
  const char* what;
  const char* workbook;  // "nach.xlsx" or "pribor.xlsx"
  int column;            // the sheet column changed, from 1
  InputCell cell;
  const char* word;                       // the load's word
  std::optional<std::string> board_line;  // the row's reason on the board
  const char* koif = nullptr;             // the service's coefficient as stored
};

// The case by its name where a test is named.
void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.what; }

class ClosingAfterLoad : public FirstLoadJob, public testing::WithParamInterface<StoredCase> {};

TEST_P(ClosingAfterLoad, TheMonthClosesWithWhatTheWorkbookStored) {
  const StoredCase& c = GetParam();
  WriteAccounts();
  ASSERT_TRUE(Load("ls.xlsx").starts_with("1Загружено 3, пропущено 0"));
  // Cold water by its norm and the kitchen meter, neither naming a link: the service counts the meter.
  InputRow service = ColdWater();
  service[8] = 1.0;
  InputRow meter = KitchenMeter();
  InputRow& changed = std::string(c.workbook) == "nach.xlsx" ? service : meter;
  changed[static_cast<size_t>(c.column - 1)] = c.cell;
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {service});
  tv::test::WriteInputSheet(dir.Path() / "pribor.xlsx", tv::test::MeterHeaders(), {meter});
  for (const char* workbook : {"nach.xlsx", "pribor.xlsx"})
    EXPECT_EQ(Load(workbook), workbook == std::string(c.workbook) ? c.word : "1Загружено 1, пропущено 0") << workbook;
  if (c.board_line) {
    const std::vector<std::string> board = Board();
    EXPECT_NE(std::find(board.begin(), board.end(), *c.board_line), board.end()) << *c.board_line;
  }
  if (c.koif != nullptr) {
    EXPECT_EQ(One("select KOIF from KART_U" + clock), c.koif);
  }

  const std::string closed = "k" + clock;
  program.jobs.HandOver("34");
  driver.WaitIdle();
  const std::vector<std::string> said = driver.Messages();
  EXPECT_NE(One("select per from period where id = (select max(id) from period)"), closed)
      << "the closing was refused: " << (said.empty() ? std::string() : said.back());
}

// A service the workbook loaded with its coefficient, given again with the cell empty, takes the card's 1 as
// any service without one does, and the board names both.
TEST_F(FirstLoadJob, AServiceGivenAgainWithoutItsCoefficientTakesTheCardsOne) {
  WriteAccounts();
  ASSERT_TRUE(Load("ls.xlsx").starts_with("1Загружено 3, пропущено 0"));
  InputRow service = ColdWater();
  service[8] = 0.5;
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {service});
  ASSERT_EQ(Load("nach.xlsx"), "1Загружено 1, пропущено 0");
  service[8] = std::monostate{};
  tv::test::WriteInputSheet(dir.Path() / "nach.xlsx", tv::test::ChargeHeaders(), {service});
  EXPECT_EQ(Load("nach.xlsx"), "1Загружено 0, исправлено 1, пропущено 0");
  EXPECT_EQ(One("select KOIF from KART_U" + clock), "1");
  const std::vector<std::string> board = Board();
  EXPECT_NE(std::find(board.begin(), board.end(),
                      "Строка 2: исправлена услуга \"Холодная вода\" лицевого счета 1001 с 01.02.2021: коэффициент: "
                      "было \"0.5\", стало \"1\""),
            board.end())
      << testing::PrintToString(board);
}

constexpr const char* kRefused = "1Загружено 0, пропущено 1";

INSTANTIATE_TEST_SUITE_P(
    EmptyAndUnreadableCells, ClosingAfterLoad,
    testing::Values(
        // A coefficient not given is the card's for a new service, 1.
        StoredCase{"EmptyCoefficient", "nach.xlsx", 9, std::monostate{}, "1Загружено 1, пропущено 0", std::nullopt, "1"},
        StoredCase{"BlankCoefficient", "nach.xlsx", 9, std::string("   "), "1Загружено 1, пропущено 0", std::nullopt, "1"},
        StoredCase{"CoefficientInWords", "nach.xlsx", 9, std::string("полтора"), kRefused,
                   "Строка 2: Значение поля \"Коэффициент\" \"полтора\" не число"},
        // A meter's readings and dates are the charges' to read: not given, the row is refused.
        StoredCase{"EmptyPreviousReading", "pribor.xlsx", 6, std::monostate{}, kRefused,
                   "Строка 2: Пустое значение поля \"Предыдущие\" недопустимо!"},
        StoredCase{"EmptyCurrentReading", "pribor.xlsx", 7, std::monostate{}, kRefused,
                   "Строка 2: Пустое значение поля \"Текущие\" недопустимо!"},
        StoredCase{"EmptyInstallationDate", "pribor.xlsx", 4, std::monostate{}, kRefused,
                   "Строка 2: Пустое значение поля \"Установлен\" недопустимо!"},
        StoredCase{"EmptyVerificationDate", "pribor.xlsx", 5, std::monostate{}, kRefused,
                   "Строка 2: Пустое значение поля \"Поверка до\" недопустимо!"},
        StoredCase{"ReadingInWords", "pribor.xlsx", 7, std::string("двенадцать"), kRefused,
                   "Строка 2: Значение поля \"Текущие\" \"двенадцать\" не число"}),
    [](const testing::TestParamInfo<StoredCase>& row) { return std::string(row.param.what); });

}  // namespace
}  // namespace tv::panels::test
