/*
 * Runs the espeak-backed synthesiser and AsyncVoice against the real engine with one Russian
 * sentence. The checks cover sound of plausible length and loudness, a handler that stops
 * synthesis, the voice list, the effect of rate on length, the rate scale and reopening the
 * engine. A last test checks that the system voice comes up fast with default settings when there
 * is no sound device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/speech/async_voice.h"
#include "platform/speech/espeak_synthesiser.h"
#include "platform/speech/system_voice.h"
#include "speech/capture_sink.h"

namespace tv::speech {
namespace {

const std::string kSentence = "Неверно указан пароль пользователя.";

// Same measure as CapturedSound::Peak, for a plain buffer that needs no lock.
int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(EspeakSynthesiser, RussianSentenceIsSoundNotSilence) {
  auto engine = EspeakSynthesiser::Open();
  ASSERT_NE(engine, nullptr);
  std::vector<std::int16_t> buffer;
  engine->Synthesise(kSentence, std::string(kDefaultVoice), 0, [&](std::span<std::int16_t> piece) {
    buffer.insert(buffer.end(), piece.begin(), piece.end());
    return true;
  });
  // Duration is samples divided by rate; were the rate 22050 Hz, 66150 samples would give 3.0 s,
  // inside the 1 to 6 s window.
  const double seconds = static_cast<double>(buffer.size()) / engine->SampleRate();
  EXPECT_GT(seconds, 1.0);
  EXPECT_LT(seconds, 6.0);
  // A peak above 3000 tells real speech apart from near-silence.
  EXPECT_GT(Peak(buffer), 3000);
}

TEST(EspeakSynthesiser, HandlerStopsTheText) {
  auto engine = EspeakSynthesiser::Open();
  ASSERT_NE(engine, nullptr);
  int pieces = 0;
  engine->Synthesise(kSentence, std::string(kDefaultVoice), 0, [&](std::span<std::int16_t>) {
    ++pieces;
    return false;
  });
  // The handler refuses the first piece, so the engine must not call it again: exactly one call.
  EXPECT_EQ(pieces, 1);
}

TEST(EspeakSynthesiser, ListsTheRussianVoiceByName) {
  auto engine = EspeakSynthesiser::Open();
  ASSERT_NE(engine, nullptr);
  const auto voices = engine->Voices();
  EXPECT_NE(std::find(voices.begin(), voices.end(), "Russian"), voices.end());
}

TEST(EspeakSynthesiser, FasterRateGivesShorterSound) {
  auto engine = EspeakSynthesiser::Open();
  ASSERT_NE(engine, nullptr);
  auto length = [&](int rate) {
    size_t n = 0;
    engine->Synthesise(kSentence, "Russian", rate, [&](std::span<std::int16_t> piece) {
      n += piece.size();
      return true;
    });
    return n;
  };
  // Higher rate means faster speech and so fewer samples: length at 5 is below length at 0, which
  // is below length at -5.
  EXPECT_LT(length(5), length(0));
  EXPECT_LT(length(0), length(-5));
}

TEST(EspeakSynthesiser, RateScale) {
  // Pins the mapping from the -10..10 scale to words per minute: one step above 0 adds 20, and
  // values past 10, such as 99, give the same cap as 10.
  EXPECT_EQ(EspeakSynthesiser::WordsPerMinute(0), 175);
  EXPECT_EQ(EspeakSynthesiser::WordsPerMinute(1), 195);
  EXPECT_EQ(EspeakSynthesiser::WordsPerMinute(10), 450);  // three times normal, capped by the engine
  EXPECT_EQ(EspeakSynthesiser::WordsPerMinute(-10), 80);
  EXPECT_EQ(EspeakSynthesiser::WordsPerMinute(99), 450);
}

TEST(EspeakSynthesiser, OpensAgainAfterAnInstanceIsGone) {
  // Opening and destroying an instance must not leave the engine unusable for the next Open.
  EspeakSynthesiser::Open().reset();
  auto engine = EspeakSynthesiser::Open();
  ASSERT_NE(engine, nullptr);
  EXPECT_GT(engine->SampleRate(), 0);
}

TEST(AsyncVoiceWithEspeak, SpeaksARussianSentenceIntoTheOutput) {
  auto sound = std::make_shared<test::CapturedSound>();
  AsyncVoice voice(EspeakSynthesiser::Open(), test::CaptureInto(sound));
  SetUpVoice(voice);
  EXPECT_EQ(voice.CurrentVoice(), "ru");  // no installed voice carries the preferred mark
  voice.Speak(kSentence);
  voice.WaitUntilIdle();
  EXPECT_TRUE(voice.Audible());
  // More samples than the sample rate means more than one second of sound reached the output.
  EXPECT_GT(sound->Count(), static_cast<size_t>(sound->sample_rate));
  EXPECT_GT(sound->Peak(), 3000);
}

TEST(AsyncVoiceWithEspeak, QuietModeStillTakesTheTextButIsSilent) {
  auto sound = std::make_shared<test::CapturedSound>();
  AsyncVoice voice(EspeakSynthesiser::Open(), test::CaptureInto(sound));
  // Volume 0 still sends samples to the output, but every one is zero.
  voice.SetVolume(0);
  voice.Speak(kSentence);
  voice.WaitUntilIdle();
  EXPECT_GT(sound->Count(), 0u);
  EXPECT_EQ(sound->Peak(), 0);
}

// This machine has no sound device: the program's voice must come up at once, take texts without
// waiting and say nothing.
TEST(SystemVoice, StartsAndTakesTextsWithoutASoundDevice) {
  // Timing starts before creation, so the voice's startup counts toward the two-second limit.
  const auto start = std::chrono::steady_clock::now();
  auto voice = CreateSystemVoice();
  SetUpVoice(*voice);
  for (int i = 0; i < 20; ++i) voice->Speak(kSentence);
  voice->Skip();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(2));
  // SetUpVoice's volume and rate hold even when nothing can be heard.
  EXPECT_EQ(voice->Volume(), 100);
  EXPECT_EQ(voice->Rate(), 1);
  voice->WaitUntilIdle();
  voice.reset();  // joins its thread
}

}  // namespace
}  // namespace tv::speech
