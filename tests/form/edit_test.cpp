// The edit field's own editing: typing, caret and selection, masking, filters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/form/edit.h"
#include "platform/form/form.h"
#include "platform/text/text.h"

namespace tv::form {
namespace {

// One key event as Form::PressKey takes it: the key code, the typed character (0 when the key
// types nothing) and the shift state.
struct Press {
  int key = 0;
  char32_t ch = 0;
  unsigned shift = kNoShift;
};

// Char pairs a character with its key code from KeyCodeOfChar so the field can type it; K leaves
// the character 0, so the press acts only as an editing or caret key.
Press Char(char32_t c) { return {KeyCodeOfChar(c), c}; }
Press K(int key, unsigned shift = kNoShift) { return {key, 0, shift}; }

// Each test gets the field adopted under the form's root and focused, so presses sent to the form
// reach the field's editing.
class EditTest : public ::testing::Test {
 protected:
  EditTest() {
    form.Adopt(edit, form.Root());
    edit.SetFocus();
  }
  // Presses go through the form, not straight to the field, so the whole routing (handlers, then
  // editing) applies as it does at run time.
  void Run(const std::vector<Press>& presses) {
    for (const auto& p : presses) form.PressKey(p.key, p.ch, p.shift);
  }
  // One press per character, in order.
  void Type(std::u32string_view s) {
    for (char32_t c : s) Run({Char(c)});
  }

  EventLoop loop;
  Form form{loop};
  Edit edit{"Edit23"};
};

// One row of the table: the start text is set with SetText, which leaves the caret at its end and
// no selection, and the last four fields are the expected state after the presses.
struct EditCase {
  const char* name;
  const char* start;  // text before, caret at its end
  std::vector<Press> presses;
  const char* text;
  int caret;
  int sel_start;
  int sel_length;
};

// In "shift+home selects to the start", Left moves the caret from 4 to 3, then Shift+Home selects
// 0..3, so the selection starts at 0 with length 3 and the caret sits at 0.
TEST_F(EditTest, CaretAndSelectionTable) {
  const std::vector<EditCase> cases = {
      {"typing appends at the caret", "", {Char(U'1'), Char(U'2'), Char(U'.')}, "12.", 3, 3, 0},
      {"backspace deletes before the caret", "12345", {K(vk::Backspace), K(vk::Backspace)}, "123", 3, 3, 0},
      {"backspace at the start does nothing", "12", {K(vk::Home), K(vk::Backspace)}, "12", 0, 0, 0},
      {"delete removes after the caret", "12345", {K(vk::Home), K(vk::Delete)}, "2345", 0, 0, 0},
      {"delete at the end does nothing", "12", {K(vk::Delete)}, "12", 2, 2, 0},
      {"home then typing inserts at the start", "234", {K(vk::Home), Char(U'1')}, "1234", 1, 1, 0},
      {"left moves the caret back", "1234", {K(vk::Left), K(vk::Left), Char(U'x')}, "12x34", 3, 3, 0},
      {"right stops at the end", "12", {K(vk::Right), K(vk::Right)}, "12", 2, 2, 0},
      {"left stops at the start", "12", {K(vk::Home), K(vk::Left)}, "12", 0, 0, 0},
      {"end goes to the end", "1234", {K(vk::Home), K(vk::End), Char(U'5')}, "12345", 5, 5, 0},
      {"shift+left selects backwards", "1234", {K(vk::Left, kShift), K(vk::Left, kShift)}, "1234", 2, 2, 2},
      {"shift+home selects to the start", "1234", {K(vk::Left), K(vk::Home, kShift)}, "1234", 0, 0, 3},
      {"typing replaces the selection", "1234", {K(vk::Home, kShift), Char(U'9')}, "9", 1, 1, 0},
      {"backspace deletes the selection", "1234", {K(vk::Left, kShift), K(vk::Left, kShift), K(vk::Backspace)}, "12", 2, 2, 0},
      {"delete deletes the selection", "1234", {K(vk::Home), K(vk::Right, kShift), K(vk::Delete)}, "234", 0, 0, 0},
      {"left collapses a selection to its start", "1234", {K(vk::Home, kShift), K(vk::Left)}, "1234", 0, 0, 0},
      {"right collapses a selection to its end", "1234", {K(vk::Home), K(vk::End, kShift), K(vk::Right)}, "1234", 4, 4, 0},
      {"control characters are not typed", "", {{vk::Tab, U'\t'}, {vk::Enter, U'\r'}}, "", 0, 0, 0},
  };
  // All rows share one field; SetText resets the text, caret and selection, so no row depends on
  // the one before.
  for (const auto& c : cases) {
    edit.SetText(c.start);
    Run(c.presses);
    // The row's name labels each failing expectation.
    EXPECT_EQ(edit.Text(), c.text) << c.name;
    EXPECT_EQ(edit.CaretPosition(), c.caret) << c.name;
    EXPECT_EQ(edit.SelStart(), c.sel_start) << c.name;
    EXPECT_EQ(edit.SelLength(), c.sel_length) << c.name;
  }
}

// Each Cyrillic letter takes two bytes in UTF-8, yet Length is 6. Two Lefts move the caret from 6
// to 4, and Backspace removes the fourth letter, leaving the caret at 3, so positions count
// characters.
TEST_F(EditTest, CaretCountsCharactersNotBytes) {
  Type(U"Привет");
  EXPECT_EQ(edit.Text(), "Привет");
  EXPECT_EQ(edit.Length(), 6);
  Run({K(vk::Left), K(vk::Left), K(vk::Backspace)});
  EXPECT_EQ(edit.Text(), "Приет");
  EXPECT_EQ(edit.CaretPosition(), 3);
}

TEST_F(EditTest, SelectAllThenTypingReplacesEverything) {
  edit.SetText("13.12.2026");
  edit.SelectAll();
  EXPECT_EQ(edit.SelText(), "13.12.2026");
  EXPECT_EQ(edit.SelStart(), 0);
  // 10 characters, from the first to the last.
  EXPECT_EQ(edit.SelLength(), 10);
  Type(U"01");
  EXPECT_EQ(edit.Text(), "01");
}

TEST_F(EditTest, SetTextPutsTheCaretAtTheEndWithoutSelection) {
  edit.SetText("abc");
  edit.SelectAll();
  edit.SetText("wxyz");
  EXPECT_EQ(edit.CaretPosition(), 4);
  EXPECT_EQ(edit.SelLength(), 0);
  edit.SetSelStart(1);
  edit.SetSelLength(2);
  EXPECT_EQ(edit.SelText(), "xy");
  // Only 3 characters remain after position 1, so a length of 99 stops at the text's end and gives
  // "xyz".
  edit.SetSelLength(99);
  EXPECT_EQ(edit.SelText(), "xyz");
}

// From "1a2/.ж3 " only the digits and the point pass, giving "12.3". Refused characters are still
// consumed, so the form's handler never runs. Accepts asks the filter without typing anything.
TEST_F(EditTest, CharacterFilterRefusesOtherCharactersAndConsumesThem) {
  edit.SetFilterChar("0123456789.");
  bool form_saw_it = false;
  form.OnKeyDown = [&](Control&, int&, char32_t&, unsigned) { form_saw_it = true; };
  Type(U"1a2/.ж3 ");
  EXPECT_EQ(edit.Text(), "12.3");
  EXPECT_FALSE(form_saw_it);
  EXPECT_TRUE(edit.Accepts(U'7'));
  EXPECT_FALSE(edit.Accepts(U','));
}

// On the Russian layout the keys of "." and "," type "ю" and "б": a field that takes a separator takes
// those keys as the separator they stand for, or as its own one; a field without a separator, or without
// a filter, takes them as they are or not at all.
TEST_F(EditTest, TheKeysOfTheSeparatorsEnterTheFieldsSeparatorOnEitherLayout) {
  // The filter set before typing, the characters typed one by one, and the text the field must end
  // with.
  struct Case {
    const char* filter;
    std::u32string_view typed;
    const char* text;
  };
  // For example, with filter "0123456789," the point's key "ю" enters the comma. With filter
  // "0123456789." the comma's key "б" enters the point, and the uppercase letters act as the
  // lowercase ones do.
  const Case cases[] = {
      {"0123456789.,-", U"123ю45", "123.45"},
      {"0123456789.,-", U"7б50", "7,50"},
      {"0123456789.,-", U"1Ю5 2Б5", "1.52,5"},
      {"1234567890,.", U"01ю02ю1990", "01.02.1990"},
      // The search's balances take a comma alone: the point's key enters it too.
      {"0123456789,-", U"-10ю5 3.5 2б5", "-10,53,52,5"},
      {"0123456789.", U"12б5", "12.5"},
      // Whole numbers: no separator to enter, the keys are refused as before.
      {"0123456789", U"3000ю5.0", "300050"},
      // No filter: free text keeps every letter.
      {"", U"Юрий б.", "Юрий б."},
      // Other letters are refused as before.
      {"0123456789.,", U"1жэ2", "12"},
  };
  for (const Case& c : cases) {
    // The field is emptied before each row's filter is set, so each row types into an empty field.
    edit.Clear();
    edit.SetFilterChar(c.filter);
    Type(c.typed);
    // The typed characters are turned into UTF-8 with text::Encode, so the failure message names
    // the row.
    EXPECT_EQ(edit.Text(), c.text) << c.filter << " " << text::Encode(std::u32string(c.typed));
  }
}

// The filter matches whole multibyte letters, and the uppercase "А" is refused, so the match is
// case-sensitive.
TEST_F(EditTest, FilterWithCyrillicLetters) {
  edit.SetFilterChar("абв");
  Type(U"гбаАв");
  EXPECT_EQ(edit.Text(), "бав");
}

// Typing stops at 3 characters. Shift+Left then selects the "3", so typing "9" replaces it without
// passing the limit. SetText is cut to the limit as well.
TEST_F(EditTest, MaxLengthStopsTypingButReplacingStillWorks) {
  edit.SetMaxLength(3);
  Type(U"12345");
  EXPECT_EQ(edit.Text(), "123");
  Run({K(vk::Left, kShift)});
  Type(U"9");
  EXPECT_EQ(edit.Text(), "129");
  edit.SetText("abcdef");
  EXPECT_EQ(edit.Text(), "abc");
}

// Only DisplayText is masked, with one dot for each of the 7 characters; Text and the "Text"
// property keep the real characters.
TEST_F(EditTest, PasswordIsMaskedOnScreenOnly) {
  edit.SetPassword(true);
  Type(U"Секрет1");
  EXPECT_EQ(edit.Text(), "Секрет1");
  EXPECT_EQ(edit.DisplayText(), "•••••••");
  EXPECT_EQ(*edit.Property("Text"), "Секрет1");
  EXPECT_EQ(*edit.Property("DisplayText"), "•••••••");
  edit.SetPassword(false);
  EXPECT_EQ(edit.DisplayText(), "Секрет1");
}

// The editing keys and the typed "x" change nothing, while Home and Right still move the caret,
// from 0 to 1.
TEST_F(EditTest, ReadOnlyMovesTheCaretButKeepsTheText) {
  edit.SetText("abc");
  edit.SetReadOnly(true);
  Run({K(vk::Backspace), K(vk::Home), K(vk::Delete), Char(U'x'), K(vk::Right)});
  EXPECT_EQ(edit.Text(), "abc");
  EXPECT_EQ(edit.CaretPosition(), 1);
}

TEST_F(EditTest, PromptIsAPropertyNotTheText) {
  // The prompt is stored apart from the text, so Text stays empty.
  edit.SetTextPrompt("13.12.2026");
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(*edit.Property("TextPrompt"), "13.12.2026");
}

TEST_F(EditTest, DesignSetsFilterPasswordPromptAndText) {
  Edit designed{"Edit1"};
  // The design settings take effect at adoption, and the limit of 4 cuts the designed text "12345"
  // to "1234".
  form.Adopt(designed, form.Root(), Design().Password().Filter("0123456789").Prompt("дата").MaxLength(4).Text("12345"));
  EXPECT_TRUE(designed.Password());
  EXPECT_EQ(designed.FilterChar(), "0123456789");
  EXPECT_EQ(designed.TextPrompt(), "дата");
  EXPECT_EQ(designed.Text(), "1234");
}

}  // namespace
}  // namespace tv::form
