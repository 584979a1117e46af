// The period fields of the two document panels, keys in: the typed month selects a period that exists,
// never past the open month, and the individuals' field says what it corrected.

#include "panel_fixture.h"

namespace tv::panels::test {
namespace {

using PeriodField = PanelFixture;

struct Case {
  const char* panel;    // the way into the panel
  const char* typed;
  const char* key;
  const char* text;     // the field afterwards
  const char* focused;  // where the keyboard is
  const char* selected;  // the period code selected
  const char* message;  // what was posted ("" for nothing)
};

TEST_F(PeriodField, TheTypedMonthSelectsAPeriod) {
  const char* kI = kIndividuals;
  const char* kL = kLegal;
  const Case cases[] = {
      {kI, "02.2025", "Enter", "02.2025", "Edit68", "k0225", ""},
      {kI, "11,2024", "Down", "11.2024", "Edit68", "k1124", ""},
      // A month without a period: the next month that has one; the individuals' field shows it.
      {kI, "12.2024", "Enter", "02.2025", "Edit68", "k0225", "1Исправлена указанная дата периода!"},
      {kL, "12.2024", "Enter", "12.2024", "Edit61", "k0225", ""},
      // Past the open month: the open month.
      {kI, "05.2025", "Enter", "03.2025", "Edit68", "k0325", "1Исправлена указанная дата периода!"},
      {kL, "01.2031", "Down", "03.2025", "Edit61", "k0325", ""},
      // Before every period: the first one.
      {kL, "01.1999", "Enter", "01.1999", "Edit61", "k1124", ""},
      // Not a month: back to the selected month, the keyboard stays.
      {kI, "13.2025", "Enter", "02.2025", "Edit71", "k0225", ""},
      {kL, "13.2024", "Down", "02.2025", "Edit64", "k0225", ""},
      {kL, "2.20.25", "Right", "02.2025", "Edit64", "k0225", ""},
      // Six characters on the individuals' panel: the selected month, told, then set as usual.
      {kI, "2.2025", "Enter", "02.2025", "Edit68", "k0225", "1Неверно указана дата периода!"},
  };
  for (const Case& c : cases) {
    SelectMonth("k0225");
    program.g.focus = "1";
    program.form.Edit2.SetFocus();
    const std::string field = c.panel == kI ? "Edit71" : "Edit64";
    ASSERT_EQ(Run(std::string(c.panel) + "messages\n"), "") << c.typed;
    const std::string out = Run("type " + std::string(c.typed) + "\nkey " + c.key + "\nfocused\nmessages\n");
    const std::string told = *c.message ? std::string(c.message) + "\n" : "";
    EXPECT_EQ(out, std::string(c.focused) + "\n" + told) << field << " " << c.typed;
    EXPECT_EQ(Show(field), c.text) << field << " " << c.typed;
    EXPECT_EQ(SelectedMonth(), c.selected) << field << " " << c.typed;
    if (std::string(c.focused) == field) {
      EXPECT_EQ(Show(field, "SelText"), c.text);
    }
  }
}

TEST_F(PeriodField, RightSetsThePeriodAndLeavesForTheMenu) {
  EXPECT_EQ(Run(std::string(kIndividuals) + "type 11.2024\nkey Right\nget focus\nfocused\nshow Image193\n"),
            "focus=211\nEdit2\nImage193.Visible=True\n");
  EXPECT_EQ(SelectedMonth(), "k1124");
}

}  // namespace
}  // namespace tv::panels::test
