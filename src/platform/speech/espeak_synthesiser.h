#pragma once
// espeak-ng as the speech engine. The library keeps one engine per process; every instance shares it and
// takes turns through one lock.

#include <memory>

#include "platform/speech/synthesiser.h"

namespace tv::speech {

class EspeakSynthesiser : public Synthesiser {
 public:
  // Nothing when the engine or its data cannot be loaded; the program then runs without speech.
  static std::unique_ptr<EspeakSynthesiser> Open();
  ~EspeakSynthesiser() override;
  EspeakSynthesiser(const EspeakSynthesiser&) = delete;
  EspeakSynthesiser& operator=(const EspeakSynthesiser&) = delete;

  int SampleRate() const override { return sample_rate_; }
  // The language voices by name ("Russian", ...); "ru" and the other voice file names are accepted too.
  std::vector<std::string> Voices() const override { return voices_; }
  void Synthesise(std::string_view text, const std::string& voice, int rate,
                  const SampleHandler& handler) override;

  // Words per minute for a rate of -10..10: each step is a tenth of the way to three times (or a third
  // of) the normal speed, as desktop speech rates go.
  static int WordsPerMinute(int rate);

 private:
  EspeakSynthesiser(int sample_rate, std::vector<std::string> voices);
  int sample_rate_;
  std::vector<std::string> voices_;
};

}  // namespace tv::speech
