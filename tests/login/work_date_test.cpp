// The work-date field where today's date matters: an empty or impossible date becomes today. The typing
// rules, valid and impossible dates and the way back from the password field are the scenario
// tests/scenarios/login/work_date_field.scenario.

#include <string>

#include "app/login/work_date.h"
#include "login_fixture.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"

namespace tv::login::test {
namespace {

using WorkDate = LoginTest;

// Formats today as the workstation's short date, which is the form Edit23 shows.
std::string Today() { return os::FormatShortDate(os::Today()); }

TEST(WeekdayLine, NamesTheWeekdayTheDayAndTheMonth) {
  EXPECT_EQ(WeekdayLine(std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::December, std::chrono::day{29}}),
            "Воскресенье 29 Декабрь 2024");
}

// Ten backspaces clear the field, and 010224 is shown as 01.02.24. Enter moves focus to the
// password field Edit1, and myDate becomes the serial of 1 February 2024.
TEST_F(WorkDate, ATwoDigitYearIsReadAsTheWorkstationsShortDate) {
  Start();
  EXPECT_EQ(Run("key Backspace x10\ntype 010224\nshow Edit23\nkey Enter\nfocused\nshow Label5\n"),
            "Edit23.Text=01.02.24\nEdit1\nLabel5.Text=Четверг 01 Февраль 2024\n");
  EXPECT_EQ(station->program.g.myDate, os::ToSerial(std::chrono::year_month_day{std::chrono::year{2024},
                                                                                 std::chrono::February, std::chrono::day{1}}));
}

TEST_F(WorkDate, AnEmptyFieldBecomesToday) {
  Start();
  EXPECT_EQ(Run("key Backspace x10\nkey Enter\nfocused\n"), "Edit1\n");
  EXPECT_EQ(station->program.form.Edit23.Text(), Today());
  EXPECT_EQ(station->program.form.Label5.Text(), WeekdayLine(os::Today()));
  EXPECT_EQ(station->program.g.myDate, os::ToSerial(os::Today()));
}

// 31 February does not exist, so the text becomes today's date and focus stays in Edit23.
TEST_F(WorkDate, AnImpossibleDateIsReplacedByToday) {
  Start();
  station->program.form.Edit23.Clear();
  EXPECT_EQ(Run("type 31.02.2025\nkey Enter\nfocused\n"), "Edit23\n");
  EXPECT_EQ(station->program.form.Edit23.Text(), Today());
}

// The first Enter moves to the password field, and Esc there closes the form; the run prints
// nothing.
TEST_F(WorkDate, EscOnEitherFieldClosesTheProgramBeforeLogin) {
  Start();
  EXPECT_EQ(Run("key Enter\nkey Esc\n"), "");
  EXPECT_TRUE(station->program.form.Closed());
}

}  // namespace
}  // namespace tv::login::test
