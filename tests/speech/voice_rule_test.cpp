/*
 * Checks the voice-choosing rule of SetUpVoice on RecordingVoice, and how RecordingVoice records
 * texts, skips and settings. Going by the table, the last installed voice whose name contains
 * "Max" with that exact letter case wins, and otherwise the voice is "ru".
 */
#include <gtest/gtest.h>

#include "platform/speech/recording_voice.h"

namespace tv::speech {
namespace {

struct VoiceRuleCase {
  std::vector<std::string> installed;
  std::string expected;
};

class VoiceRule : public testing::TestWithParam<VoiceRuleCase> {};

TEST_P(VoiceRule, SetUpPicksTheLastMarkedVoiceElseRussian) {
  RecordingVoice voice(GetParam().installed);
  // Non-default volume and rate set beforehand prove that SetUpVoice resets them to 100 and 1.
  voice.SetVolume(0);
  voice.SetRate(-3);
  SetUpVoice(voice);
  EXPECT_EQ(voice.CurrentVoice(), GetParam().expected);
  EXPECT_EQ(voice.Volume(), 100);
  EXPECT_EQ(voice.Rate(), 1);
}

// "Big Max" beats "Max One" by coming last, and "ItsMaxToo" shows the mark may sit inside a word.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceRule,
    testing::Values(VoiceRuleCase{{}, "ru"}, VoiceRuleCase{{"Russian", "English (America)"}, "ru"},
                    VoiceRuleCase{{"Russian", "Maxim Russian"}, "Maxim Russian"},
                    VoiceRuleCase{{"Max One", "Russian", "Big Max"}, "Big Max"},
                    VoiceRuleCase{{"Max One", "Russian"}, "Max One"},
                    VoiceRuleCase{{"maxim", "MAX", "Russian"}, "ru"},  // letter case matters
                    VoiceRuleCase{{"ItsMaxToo"}, "ItsMaxToo"}));

TEST(RecordingVoice, RemembersEveryTextInOrderWithItsVolume) {
  RecordingVoice voice;
  voice.SetVolume(100);
  voice.Speak("Первый текст.");
  voice.SetVolume(0);  // quiet mode: texts still reach the voice
  voice.Speak("Второй текст.");
  voice.Skip();
  voice.Skip();
  voice.Skip();
  voice.SetVolume(100);
  voice.Speak("Третий");
  EXPECT_EQ(voice.Spoken(), (std::vector<Utterance>{{"Первый текст.", 100}, {"Второй текст.", 0}, {"Третий", 100}}));
  EXPECT_EQ(voice.Texts(), (std::vector<std::string>{"Первый текст.", "Второй текст.", "Третий"}));
  EXPECT_EQ(voice.Skips(), 3);
  // Each skip records how many texts had been spoken before it: two, for all three skips.
  EXPECT_EQ(voice.SkipPositions(), (std::vector<size_t>{2, 2, 2}));
  // Clear empties both the texts and the skip count.
  voice.Clear();
  EXPECT_TRUE(voice.Spoken().empty());
  EXPECT_EQ(voice.Skips(), 0);
}

// Volume is clamped to 0..100 and rate to -10 at the bottom: 250 becomes 100, -40 becomes -10 and
// -1 becomes 0.
TEST(RecordingVoice, ClampsVolumeAndRate) {
  RecordingVoice voice;
  voice.SetVolume(250);
  voice.SetRate(-40);
  EXPECT_EQ(voice.Volume(), 100);
  EXPECT_EQ(voice.Rate(), -10);
  voice.SetVolume(-1);
  EXPECT_EQ(voice.Volume(), 0);
}

}  // namespace
}  // namespace tv::speech
