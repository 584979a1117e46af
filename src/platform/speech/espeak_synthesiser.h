#pragma once
// espeak-ng as the speech engine. The library keeps one engine per process; every instance shares it and
// takes turns through one lock. Nothing of the engine is loaded before the first call that needs it.

#include <memory>

#include "platform/speech/synthesiser.h"

namespace tv::speech {

class EspeakSynthesiser : public Synthesiser {
 public:
  // The engine as an instance; the library and its data are looked for by the first call. Without them
  // the sample rate is 0 and the voice list empty, and the program runs without speech.
  static std::unique_ptr<EspeakSynthesiser> Open();
  ~EspeakSynthesiser() override;
  EspeakSynthesiser(const EspeakSynthesiser&) = delete;
  EspeakSynthesiser& operator=(const EspeakSynthesiser&) = delete;

  // 0 when the engine cannot be loaded.
  int SampleRate() const override;
  // The language voices by name ("Russian", ...); "ru" and the other voice file names are accepted too.
  std::vector<std::string> Voices() const override;
  void Synthesise(std::string_view text, const std::string& voice, int rate,
                  const SampleHandler& handler) override;

  // Words per minute for a rate of -10..10: each step is a tenth of the way to three times (or a third
  // of) the normal speed, as desktop speech rates go.
  static int WordsPerMinute(int rate);

 private:
  EspeakSynthesiser();
};

}  // namespace tv::speech
