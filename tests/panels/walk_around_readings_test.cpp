// The readings column of the walk-around sheet: the valid meters' readings of each selected account, in
// the order of the selection, from one pass over the meters.

#include <gtest/gtest.h>

#include "data/tables.h"
#include "memtable/rows.h"
#include "panels/walk_around_readings.h"

namespace tv::panels {
namespace {

using testing::Load;
constexpr auto T = FieldType::Text;
constexpr std::chrono::year_month_day kMarch = std::chrono::year{2025} / 3 / 1;

class Readings : public ::testing::Test {
 protected:
  Readings() {
    Load(t.countstMemTable, {{"ID", T}, {"VM_DK", T}, {"VM_POKK", T}, {"DATA_POKK", T}},
         {{"1", "28.02.2025", "100", "10.02.2025"},   // expired before the month
          {"1", "01.03.2025", "215", "18.03.2025"},   // valid on the month's first day
          {"2", "15.01.2025", "7", "01.01.2025"},     // the account's only meter, expired
          {"3", "", "40", "02.03.2025"},              // no verification date: not valid
          {"3", "31.12.2026", "41", "03.03.2025"},
          {"3", "31.12.2027", "1200", ""},
          {"12", "31.12.2030", "5", "05.03.2025"}});
  }
  data::Tables t;
};

TEST_F(Readings, ValidMetersInTheSelectionsOrderEachTextEndingInABlank) {
  const std::vector<std::string> column = ReadingsColumn(t.countstMemTable, {"3", "1", "2", "4", "1"}, kMarch);
  EXPECT_EQ(column, (std::vector<std::string>{"41\n03.03.2025\n1200\n ", "215\n18.03.2025 ", " ", " ",
                                              "215\n18.03.2025 "}));
}

TEST_F(Readings, EveryMeterCountsWhateverFilterIsOnAndTheFilterComesBack) {
  t.countstMemTable.SetFilter("id='2'");
  t.countstMemTable.SetFiltered(true);
  EXPECT_EQ(ReadingsColumn(t.countstMemTable, {"12"}, kMarch), std::vector<std::string>{"5\n05.03.2025 "});
  EXPECT_TRUE(t.countstMemTable.Filtered());
  EXPECT_EQ(t.countstMemTable.Filter(), "id='2'");
  EXPECT_EQ(t.countstMemTable.RecordCount(), 1);
}

TEST_F(Readings, TheThreadsColumnAndItsFailureReachTheJob) {
  WalkAroundReadings readings(t.countstMemTable, {"1", "12"}, kMarch);
  EXPECT_EQ(readings.Column(), (std::vector<std::string>{"215\n18.03.2025 ", "5\n05.03.2025 "}));

  // A meter table without its reading column: the job learns it instead of waiting for ever.
  Load(t.countstMemTable, {{"ID", T}, {"VM_DK", T}}, {{"1", "01.03.2025"}});
  WalkAroundReadings broken(t.countstMemTable, {"1"}, kMarch);
  EXPECT_THROW(broken.Column(), MemTableError);
}

}  // namespace
}  // namespace tv::panels
