#pragma once
// A voice that speaks nothing and remembers what it was asked: the tests' and the headless driver's voice.

#include <mutex>
#include <string>
#include <vector>

#include "platform/speech/voice.h"

namespace tv::speech {

struct Utterance {
  std::string text;
  int volume = 0;  // the volume when the text was given
  bool operator==(const Utterance&) const = default;
};

class RecordingVoice : public Voice {
 public:
  // The names Voices() reports, as an engine would list them.
  explicit RecordingVoice(std::vector<std::string> voices = {});

  void Speak(std::string_view text) override;
  void Skip() override;
  void SetVolume(int volume) override;
  int Volume() const override;
  void SetRate(int rate) override;
  int Rate() const override;
  std::vector<std::string> Voices() const override;
  void SetVoice(const std::string& name) override;
  std::string CurrentVoice() const override;

  // Every text given to Speak, in order.
  std::vector<Utterance> Spoken() const;
  std::vector<std::string> Texts() const;
  int Skips() const;
  // Number of texts spoken before each Skip call, so a test can tell where the skips fell.
  std::vector<size_t> SkipPositions() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> voices_;
  std::vector<Utterance> spoken_;
  std::vector<size_t> skips_;
  std::string current_;
  int volume_ = kMaxVolume;
  int rate_ = 0;
};

}  // namespace tv::speech
