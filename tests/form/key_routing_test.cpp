// The order of processing of one key press and the consumption rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/form/edit.h"
#include "platform/form/form.h"
#include "platform/form/label.h"

namespace tv::form {
namespace {

// The field's handler logs "field:name:key:char" and, when the flags ask, consumes the press by
// zeroing both values or moves the focus away. The form's handler logs "form:key:char" and zeroes
// the key.
class KeyRoutingTest : public ::testing::Test {
 protected:
  KeyRoutingTest() {
    form.Adopt(edit, form.Root());
    form.Adopt(other, form.Root());
    form.Adopt(label, form.Root());
    edit.OnKeyDown = [this](Control& sender, int& key, char32_t& ch, unsigned) {
      trail.push_back("field:" + sender.Name() + ":" + std::to_string(key) + ":" + std::to_string(ch));
      if (consume_in_field) key = ch = 0;
      if (move_focus) other.SetFocus();
    };
    form.OnKeyDown = [this](Control&, int& key, char32_t& ch, unsigned) {
      trail.push_back("form:" + std::to_string(key) + ":" + std::to_string(ch));
      key = 0;
    };
    edit.SetFocus();
  }

  EventLoop loop;
  Form form{loop};
  Edit edit{"Edit5"};
  Edit other{"Edit6"};
  Label label{"Label18"};
  std::vector<std::string> trail;
  bool consume_in_field = false;
  bool move_focus = false;
};

// Enter has key code 13 and no character; the field's handler runs first, the field's editing
// leaves the key alone, and the form's handler sees it last.
TEST_F(KeyRoutingTest, FieldHandlerThenEditingThenFormHandler) {
  // Enter is not the field's to edit: the form's handler sees it after the field's handler.
  form.PressKey(vk::Enter);
  EXPECT_EQ(trail, (std::vector<std::string>{"field:Edit5:13:0", "form:13:0"}));
}

// The trail holds only the field's entry each time. Editing types "ab", the caret keys move the
// caret to the end, Backspace deletes the "b", and Delete at the end does nothing, which leaves
// "a".
TEST_F(KeyRoutingTest, EditingConsumesWhatItUses) {
  // A typed character and the caret keys are the field's own: the form's handler never sees them.
  for (auto [key, ch] : std::vector<std::pair<int, char32_t>>{
           {'A', U'a'}, {'B', U'b'}, {vk::Left, 0}, {vk::Right, 0}, {vk::Home, 0}, {vk::End, 0}, {vk::Backspace, 0},
           {vk::Delete, 0}}) {
    trail.clear();
    form.PressKey(key, ch);
    EXPECT_EQ(trail.size(), 1u) << "key " << key;
  }
  EXPECT_EQ(edit.Text(), "a");
}

// Each key the field does not edit gives two entries, and the form sees the key code unchanged.
TEST_F(KeyRoutingTest, KeysTheEditLeavesReachTheForm) {
  for (int key : {vk::Enter, vk::Esc, vk::Up, vk::Down, vk::Tab, vk::PageUp, vk::PageDown, vk::F1, vk::F12}) {
    trail.clear();
    form.PressKey(key);
    ASSERT_EQ(trail.size(), 2u) << "key " << key;
    EXPECT_EQ(trail[1], "form:" + std::to_string(key) + ":0");
  }
}

// Zeroing the key and the character in the field's handler stops both the editing and the form's
// handler; 'B' is 66 and 'b' is 98.
TEST_F(KeyRoutingTest, ConsumedByTheFieldHandlerGoesNoFurther) {
  consume_in_field = true;
  form.PressKey('B', U'b');
  form.PressKey(vk::Enter);
  EXPECT_EQ(trail, (std::vector<std::string>{"field:Edit5:66:98", "field:Edit5:13:0"}));
  EXPECT_EQ(edit.Text(), "");
}

// The press belongs to the control that was focused when it started, so the new field does not
// type it either, while the form still sees 'C' (67) and 'c' (99).
TEST_F(KeyRoutingTest, FocusMovedByTheHandlerTakesThePressFromTheField) {
  // The field's handler moves the focus without consuming: neither field edits, the form sees the press.
  move_focus = true;
  form.PressKey('C', U'c');
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(other.Text(), "");
  EXPECT_EQ(trail.back(), "form:67:99");
  EXPECT_EQ(form.Focused(), &other);
}

// With only the key zeroed, the character 'd' (100) is still left, so the form's handler runs; a
// label does no editing, so nothing else consumes it. Once the label's handler also zeroes the
// character, the press goes no further.
TEST_F(KeyRoutingTest, FormHandlerRunsWhileOnlyTheCharacterIsLeft) {
  edit.OnKeyDown = [](Control&, int& key, char32_t&, unsigned) { key = 0; };
  label.SetFocus();  // a label has no editing of its own
  form.PressKey('D', U'd');
  EXPECT_EQ(trail.back(), "form:68:100");
  label.OnKeyDown = [](Control&, int& key, char32_t& ch, unsigned) {
    key = 0;
    ch = 0;
  };
  trail.clear();
  form.PressKey('D', U'd');
  EXPECT_TRUE(trail.empty());
}

// With no focused control only the form's handler runs; F2 is logged with code 113.
TEST_F(KeyRoutingTest, NoFocusGoesStraightToTheForm) {
  form.SetFocus(nullptr);
  form.PressKey(vk::F2);
  EXPECT_EQ(trail, (std::vector<std::string>{"form:113:0"}));
}

// Key-up goes to the focused control and then to the form, unless the control zeroes the key, as
// it does for Esc (27).
TEST_F(KeyRoutingTest, KeyUpGoesToTheFocusedControlThenTheForm) {
  std::vector<std::string> ups;
  edit.OnKeyUp = [&](Control& sender, int& key, char32_t&, unsigned) {
    ups.push_back(sender.Name() + ":" + std::to_string(key));
    if (key == vk::Esc) key = 0;
  };
  form.OnKeyUp = [&](Control&, int& key, char32_t&, unsigned) { ups.push_back("form:" + std::to_string(key)); };
  form.PressKey(vk::Enter);
  form.PressKey(vk::Esc);
  EXPECT_EQ(ups, (std::vector<std::string>{"Edit5:13", "form:13", "Edit5:27"}));
}

// The exception goes to the loop's handler, and the press ends there: the form's handler never
// runs, and the replaced field handler logs nothing.
TEST_F(KeyRoutingTest, HandlerExceptionGoesToTheLoopsHandlerAndEndsThePress) {
  std::string caught;
  loop.SetExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      caught = ex.what();
    }
  });
  edit.OnKeyDown = [](Control&, int&, char32_t&, unsigned) { throw std::runtime_error("broken handler"); };
  form.PressKey(vk::Enter);
  EXPECT_EQ(caught, "broken handler");
  EXPECT_TRUE(trail.empty());
}

}  // namespace
}  // namespace tv::form
