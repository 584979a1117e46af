/*
 * Tests AsyncVoice's thread behaviour with a scripted synthesiser and a capture sink. The checks
 * cover ordered speech, lazy opening of the output, Skip, volume scaling, passing of voice and
 * rate, a missing device or engine, destruction mid-text and speaking from many threads. Rig owns
 * the synthesiser State and the CapturedSound, and makes voices over both. Hold, then Speak, then
 * WaitHeld parks the speaking thread inside a text; Release lets it continue. The test can read
 * State at any point under its mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/speech/async_voice.h"
#include "speech/capture_sink.h"

namespace tv::speech {
namespace {

using namespace std::chrono_literals;

// Makes a fixed number of pieces of constant sound per text. A text can be held at its first piece until
// the test lets it go, so a test can act while a text is being spoken.
class FakeSynthesiser : public Synthesiser {
 public:
  // State shared between the test thread and the speaking thread, guarded by mutex. The changed
  // condition is notified whenever started or held changes.
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> started;
    std::vector<std::string> finished;  // spoken to the end
    std::vector<std::string> cut;       // stopped by the handler
    std::vector<std::pair<std::string, int>> settings;  // voice and rate of each text
    bool hold = false;
    bool held = false;
    int pieces = 5;  // 0: endless until stopped
  };

  explicit FakeSynthesiser(std::shared_ptr<State> state) : state_(std::move(state)) {}
  int SampleRate() const override { return 8000; }
  std::vector<std::string> Voices() const override { return {"Russian", "Maxim"}; }

  void Synthesise(std::string_view text, const std::string& voice, int rate,
                  const SampleHandler& handler) override {
    // The text, voice and rate are recorded and the notify is sent before any sound, so a waiter
    // on started wakes as soon as the text begins.
    int pieces = 0;
    {
      std::unique_lock lock(state_->mutex);
      state_->started.emplace_back(text);
      state_->settings.emplace_back(voice, rate);
      pieces = state_->pieces;
      state_->changed.notify_all();
    }
    // With pieces at 0 the loop runs until the handler refuses a piece.
    for (int i = 0; pieces == 0 || i < pieces; ++i) {
      // The check comes after the first piece was handed over. held copies hold, so WaitHeld wakes
      // only when the test asked for a hold, and the thread then blocks until Release clears hold.
      if (i == 1) {
        std::unique_lock lock(state_->mutex);
        state_->held = state_->hold;
        state_->changed.notify_all();
        state_->changed.wait(lock, [&] { return !state_->hold; });
        state_->held = false;
      }
      // Each piece is 80 samples of 1000. A 5-piece text gives 400 samples, and volume 50 should
      // turn the 1000 into 500.
      std::vector<std::int16_t> piece(80, 1000);
      if (!handler(piece)) {
        std::lock_guard lock(state_->mutex);
        state_->cut.emplace_back(text);
        return;
      }
      // Endless mode sleeps between pieces so the loop does not spin flat out while waiting to be
      // stopped.
      if (pieces == 0) std::this_thread::sleep_for(1ms);
    }
    std::lock_guard lock(state_->mutex);
    state_->finished.emplace_back(text);
  }

 private:
  std::shared_ptr<State> state_;
};

struct Rig {
  std::shared_ptr<FakeSynthesiser::State> state = std::make_shared<FakeSynthesiser::State>();
  std::shared_ptr<test::CapturedSound> sound = std::make_shared<test::CapturedSound>();

  // With device false, the sink refuses Open, which simulates a machine without sound output.
  std::unique_ptr<AsyncVoice> Voice(bool device = true) {
    return std::make_unique<AsyncVoice>(std::make_unique<FakeSynthesiser>(state), test::CaptureInto(sound, device));
  }
  void Hold() {
    std::lock_guard lock(state->mutex);
    state->hold = true;
  }
  void WaitHeld() {
    std::unique_lock lock(state->mutex);
    state->changed.wait(lock, [&] { return state->held; });
  }
  void Release() {
    std::lock_guard lock(state->mutex);
    state->hold = false;
    state->changed.notify_all();
  }
  std::vector<std::string> Finished() {
    std::lock_guard lock(state->mutex);
    return state->finished;
  }
  std::vector<std::string> Cut() {
    std::lock_guard lock(state->mutex);
    return state->cut;
  }
  std::vector<std::string> Started() {
    std::lock_guard lock(state->mutex);
    return state->started;
  }
};

TEST(AsyncVoice, SpeakReturnsAtOnceAndTextsAreSpokenInOrder) {
  Rig rig;
  auto voice = rig.Voice();
  rig.Hold();
  voice->Speak("один");
  rig.WaitHeld();  // the first text is being spoken and cannot go on
  voice->Speak("два");
  voice->Speak("три");
  EXPECT_TRUE(rig.Finished().empty());
  rig.Release();
  voice->WaitUntilIdle();
  EXPECT_EQ(rig.Finished(), (std::vector<std::string>{"один", "два", "три"}));
  // 3 texts × 5 pieces × 80 samples = 1200 samples.
  EXPECT_EQ(rig.sound->Count(), 3u * 5 * 80);
  EXPECT_EQ(rig.sound->sample_rate, 8000);
}

// Most sessions never speak: the output (and with it the engine's tables) is opened for the first text,
// so a voice that was never given one has opened nothing.
TEST(AsyncVoice, TheOutputIsOpenedByTheFirstTextNotAtStart) {
  Rig rig;
  auto opened = std::make_shared<std::atomic<int>>(0);
  // Wraps the capture factory and counts its calls. The counter is an atomic behind a shared_ptr
  // because the speaking thread calls the factory.
  auto counted = [&rig, opened] {
    ++*opened;
    return test::CaptureInto(rig.sound)();
  };
  {
    AsyncVoice silent(std::make_unique<FakeSynthesiser>(rig.state), counted);
    silent.WaitUntilIdle();  // nothing to say: idle at once
    EXPECT_TRUE(silent.Audible());
  }  // joins its thread
  EXPECT_EQ(*opened, 0);

  AsyncVoice voice(std::make_unique<FakeSynthesiser>(rig.state), counted);
  voice.Speak("первый");
  voice.Speak("второй");
  voice.WaitUntilIdle();
  EXPECT_EQ(*opened, 1);
  EXPECT_EQ(rig.Finished(), (std::vector<std::string>{"первый", "второй"}));
  EXPECT_EQ(rig.sound->sample_rate, 8000);
}

TEST(AsyncVoice, SkipStopsTheCurrentTextAndDropsTheQueue) {
  Rig rig;
  auto voice = rig.Voice();
  rig.Hold();
  voice->Speak("первый");
  rig.WaitHeld();
  voice->Speak("второй");
  voice->Speak("третий");
  voice->Skip();
  voice->Skip();
  voice->Skip();
  rig.Release();
  voice->WaitUntilIdle();
  // Three skips against one held text cut only that text, and the two queued texts never start.
  EXPECT_EQ(rig.Cut(), (std::vector<std::string>{"первый"}));
  EXPECT_TRUE(rig.Finished().empty());
  EXPECT_EQ(rig.Started(), (std::vector<std::string>{"первый"}));
  EXPECT_EQ(rig.sound->flushes, 1);  // what the device still held of the cut text is dropped

  voice->Speak("после");  // a skip does not mute what comes later
  voice->WaitUntilIdle();
  EXPECT_EQ(rig.Finished(), (std::vector<std::string>{"после"}));
}

TEST(AsyncVoice, VolumeIsAppliedWhilePlaying) {
  Rig rig;
  auto voice = rig.Voice();
  voice->SetVolume(0);
  voice->Speak("тихо");
  voice->WaitUntilIdle();
  EXPECT_EQ(rig.Finished(), (std::vector<std::string>{"тихо"}));  // the text is still taken
  EXPECT_EQ(rig.sound->Peak(), 0);
  voice->SetVolume(50);
  voice->Speak("вполголоса");
  voice->WaitUntilIdle();
  // The constant 1000 scaled by 50 percent peaks at exactly 500.
  EXPECT_EQ(rig.sound->Peak(), 500);
}

TEST(AsyncVoice, VoiceAndRateReachTheEngine) {
  Rig rig;
  auto voice = rig.Voice();
  SetUpVoice(*voice);
  voice->Speak("текст");
  voice->WaitUntilIdle();
  std::lock_guard lock(rig.state->mutex);
  // SetUpVoice picks "Maxim" from the fake's voice list and rate 1, and both reach the engine
  // unchanged.
  EXPECT_EQ(rig.state->settings, (std::vector<std::pair<std::string, int>>{{"Maxim", 1}}));
}

TEST(AsyncVoice, WithoutAnAudioDeviceTextsAreDropped) {
  Rig rig;
  auto voice = rig.Voice(/*device=*/false);
  voice->Speak("никто не услышит");
  voice->WaitUntilIdle();
  EXPECT_FALSE(voice->Audible());
  voice->Speak("и это");
  voice->Skip();
  // A failed Open keeps every text away from the engine, not only from the output.
  EXPECT_TRUE(rig.Started().empty());
  EXPECT_EQ(rig.sound->Count(), 0u);
}

TEST(AsyncVoice, WithoutAnEngineSpeakingDoesNothing) {
  // No engine, and a factory that returns an empty sink.
  AsyncVoice voice(nullptr, [] { return std::unique_ptr<AudioSink>(); });
  voice.Speak("текст");
  voice.Skip();
  voice.WaitUntilIdle();
  EXPECT_FALSE(voice.Audible());
  EXPECT_TRUE(voice.Voices().empty());
  EXPECT_EQ(voice.CurrentVoice(), "ru");
}

TEST(AsyncVoice, DestroyingStopsAnEndlessTextAndJoins) {
  Rig rig;
  {
    std::lock_guard lock(rig.state->mutex);
    rig.state->pieces = 0;
  }
  auto voice = rig.Voice();
  voice->Speak("бесконечный");
  voice->Speak("не начнётся");
  {
    std::unique_lock lock(rig.state->mutex);
    // Waits until the endless text has begun, so destruction has a running text to stop and the
    // second text is still queued.
    rig.state->changed.wait(lock, [&] { return !rig.state->started.empty(); });
  }
  voice.reset();
  EXPECT_EQ(rig.Cut(), (std::vector<std::string>{"бесконечный"}));
  EXPECT_EQ(rig.Started(), (std::vector<std::string>{"бесконечный"}));
}

TEST(AsyncVoice, SpeakingFromManyThreadsLosesNothing) {
  Rig rig;
  auto voice = rig.Voice();
  std::vector<std::thread> threads;
  // 4 threads × 25 texts = 100 texts, with volume toggled concurrently; every one must finish.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        voice->Speak(std::to_string(t * 100 + i));
        voice->SetVolume(i % 2 == 0 ? 100 : 0);
      }
    });
  }
  for (auto& th : threads) th.join();
  voice->WaitUntilIdle();
  EXPECT_EQ(rig.Finished().size(), 100u);
}

}  // namespace
}  // namespace tv::speech
