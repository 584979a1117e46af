// The work-date field: the dot rule for typed digits, Enter with a valid, an empty and an impossible date,
// the weekday line, and the way back from the password field.

#include <string>

#include "app/login/work_date.h"
#include "login_fixture.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"

namespace tv::login::test {
namespace {

using WorkDate = LoginTest;

std::string Today() { return os::FormatShortDate(os::Today()); }

TEST_F(WorkDate, TypedDigitsCutTheTextAtTheCaretAndGetTheirDots) {
  Start();
  struct Case {
    const char* keys;  // from the field holding "12.03.2025" with the caret at the end
    const char* text;
  } cases[] = {
      {"key Backspace x10\ntype 12032025\n", "12.03.2025"},
      // A digit at position 2 or 5 always gets its dot, even after a typed one.
      {"key Backspace x10\ntype 1.2.2025\n", "1..2..2025"},
      {"key Home\nkey Right x2\ntype 9\n", "12.9"},
      {"key Home\nkey Right x3\ntype 0\n", "12.0"},
      {"key Home\nkey Right x5\ntype 1\n", "12.03.1"},
      {"key Home\ntype 3\n", "3"},
      {"key Home\nkey Right x2\ntype .\n", "12..03.2025"},  // a dot is no digit: nothing is cut
      {"type 7\n", "12.03.20257"},
  };
  for (const Case& c : cases) {
    station->program.form.Edit23.SetText("12.03.2025");
    EXPECT_EQ(Run(std::string(c.keys) + "show Edit23\n"), std::string("Edit23.Text=") + c.text + "\n") << c.keys;
  }
}

TEST_F(WorkDate, EnterConfirmsADateWithItsWeekdayLine) {
  Start();
  EXPECT_EQ(Run("key Backspace x10\ntype 12032025\nkey Enter\nfocused\nshow Label5\n"),
            "Edit1\nLabel5.Text=Среда 12 Март 2025\n");
  EXPECT_EQ(station->program.g.myDate, os::ToSerial(std::chrono::year_month_day{std::chrono::year{2025},
                                                                                 std::chrono::March, std::chrono::day{12}}));
  EXPECT_EQ(WeekdayLine(std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::December, std::chrono::day{29}}),
            "Воскресенье 29 Декабрь 2024");
}

TEST_F(WorkDate, AnEmptyFieldBecomesToday) {
  Start();
  EXPECT_EQ(Run("key Backspace x10\nkey Enter\nfocused\n"), "Edit1\n");
  EXPECT_EQ(station->program.form.Edit23.Text(), Today());
  EXPECT_EQ(station->program.form.Label5.Text(), WeekdayLine(os::Today()));
  EXPECT_EQ(station->program.g.myDate, os::ToSerial(os::Today()));
}

TEST_F(WorkDate, AnImpossibleDateIsReplacedByTodayAndTheFieldKeepsTheKeyboard) {
  Start();
  for (const char* typed : {"31.02.2025", "12.13.2025", "1.2", "..", "32012025"}) {
    station->program.form.Edit23.Clear();
    EXPECT_EQ(Run(std::string("type ") + typed + "\nkey Enter\nfocused\nshow Label5\n"), "Edit23\nLabel5.Text=\n")
        << typed;
    EXPECT_EQ(station->program.form.Edit23.Text(), Today()) << typed;
  }
  EXPECT_EQ(station->program.g.myDate, 0);
  EXPECT_TRUE(station->program.g.mes.TakePosted().empty());
}

TEST_F(WorkDate, UpInThePasswordFieldGoesBackToTheDateWithTheCaretAtTheStart) {
  Start();
  EXPECT_EQ(Run("key Enter\ntype abc\nkey Up\nfocused\nshow Edit23 CaretPosition\nshow Edit1\n"),
            "Edit23\nEdit23.CaretPosition=0\nEdit1.Text=abc\n");
}

TEST_F(WorkDate, EscOnEitherFieldClosesTheProgramBeforeLogin) {
  Start();
  EXPECT_EQ(Run("key Enter\nkey Esc\n"), "");
  EXPECT_TRUE(station->program.form.Closed());
}

}  // namespace
}  // namespace tv::login::test
