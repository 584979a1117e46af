// F1 to F4: minimising with the keyboard given back, quiet mode, preview mode and the reprint job, in any
// state.

#include <string>

#include "platform/speech/voice.h"
#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

using FunctionKeys = ScreenFixture;

// The leading "messages" comes back empty, so each output holds only the message of the switch
// itself. The volume follows rejimex between 0 and the maximum.
TEST_F(FunctionKeys, F2SwitchesQuietModeOnAndOffWithItsMessages) {
  EXPECT_EQ(Run("messages\nkey F2\nmessages\n"), "1Тихий режим включен.\n");
  EXPECT_EQ(program.g.rejimex, 1);
  EXPECT_EQ(program.voi->Volume(), 0);
  EXPECT_EQ(Run("key F2\nmessages\n"), "1Тихий режим выключен.\n");
  EXPECT_EQ(program.g.rejimex, 0);
  EXPECT_EQ(program.voi->Volume(), speech::kMaxVolume);
  EXPECT_EQ(seen_by_last_block, (std::vector<int>{0, 0}));
}

TEST_F(FunctionKeys, F3SwitchesPreviewModeOnAndOffWithItsMessages) {
  EXPECT_EQ(Run("messages\nkey F3\nmessages\n"), "1Режим предпросмотра включен.\n");
  EXPECT_EQ(program.g.rejimprint, 1);
  EXPECT_EQ(Run("key F3\nmessages\n"), "1Режим предпросмотра выключен.\n");
  EXPECT_EQ(program.g.rejimprint, 0);
}

// focus and focusPr are set as though a job were running, and both modes still switch.
TEST_F(FunctionKeys, TheModesSwitchAlsoWhileAJobRuns) {
  program.g.focus = "f212";
  program.g.focusPr = "f1";
  EXPECT_EQ(Run("messages\nkey F3\nkey F2\nmessages\n"), "1Режим предпросмотра включен.\n1Тихий режим включен.\n");
}

// Focus is moved to Edit2 before the window is activated, yet activation puts the keyboard back on
// Edit71, the field that held it when F1 was pressed.
TEST_F(FunctionKeys, F1MinimisesAndActivationGivesTheKeyboardBack) {
  int minimised = 0;
  program.form.OnMinimize = [&minimised] { ++minimised; };
  EXPECT_EQ(Run("key Down\nkey Enter\nfocused\nkey F1\n"), "Edit71\n");
  EXPECT_EQ(minimised, 1);
  EXPECT_EQ(seen_by_last_block.back(), 112);  // F1 goes on to the later blocks
  program.form.Edit2.SetFocus();
  program.form.Activate();
  EXPECT_EQ(Run("focused\n"), "Edit71\n");
}

// F4 sets focusPr to "f23" and prefixes the current focus with "f".
TEST_F(FunctionKeys, F4HandsOverTheReprintInAnyState) {
  program.g.focus = "2105";
  EXPECT_EQ(Run("key F4\nget focusPr\nget focus\n"), "focusPr=f23\nfocus=f2105\n");
  EXPECT_EQ(seen_by_last_block, std::vector<int>{115});
}

}  // namespace
}  // namespace tv::dispatch::test
