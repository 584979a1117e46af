#pragma once
// A voice that speaks on a thread of its own: Speak only queues the text, so no caller ever waits for the
// sound. The audio output is opened on that thread when the first text comes; when there is none (a
// machine without a sound device) or no engine, texts are dropped and the program runs on silently.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech/audio_sink.h"
#include "platform/speech/synthesiser.h"
#include "platform/speech/voice.h"

namespace tv::speech {

class AsyncVoice : public Voice {
 public:
  // A null synthesiser means there is no speech engine: the voice is mute from the start.
  AsyncVoice(std::unique_ptr<Synthesiser> synthesiser, AudioSinkFactory audio);
  // Stops the text being spoken, drops the queue and joins the thread.
  ~AsyncVoice() override;
  AsyncVoice(const AsyncVoice&) = delete;
  AsyncVoice& operator=(const AsyncVoice&) = delete;

  void Speak(std::string_view text) override;
  void Skip() override;
  void SetVolume(int volume) override;
  int Volume() const override;
  void SetRate(int rate) override;
  int Rate() const override;
  std::vector<std::string> Voices() const override;
  void SetVoice(const std::string& name) override;
  std::string CurrentVoice() const override;
  // The choice is made on the speaking thread when the first text opens the engine.
  void UsePreferredVoice() override;

  // Waits until nothing is queued or being spoken, or the voice turned out to be mute.
  void WaitUntilIdle();
  // False once it is known that texts are dropped (no engine, or no audio output for the first text).
  bool Audible() const;

 private:
  enum class Output { Opening, Open, Missing };

  void Run();
  void SpeakOne(AudioSink& sink, const std::string& text, const std::string& voice, int rate,
                std::uint64_t skip_mark);

  std::unique_ptr<Synthesiser> synthesiser_;
  AudioSinkFactory audio_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> queue_;
  std::string voice_{kDefaultVoice};
  bool pick_preferred_ = false;  // UsePreferredVoice came before the engine was open
  Output output_ = Output::Opening;
  bool speaking_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> skips_{0};
  std::atomic<int> volume_{kMaxVolume};
  std::atomic<int> rate_{0};
  std::thread worker_;
};

}  // namespace tv::speech
