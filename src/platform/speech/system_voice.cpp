/*
 * Pairs the espeak-ng engine with a factory that returns a new pcaudiolib sink on every call, for
 * AsyncVoice to play through.
 */
#include "platform/speech/system_voice.h"

#include "platform/speech/espeak_synthesiser.h"
#include "platform/speech/pcaudio_sink.h"

namespace tv::speech {

std::unique_ptr<AsyncVoice> CreateSystemVoice() {
  return std::make_unique<AsyncVoice>(EspeakSynthesiser::Open(),
                                      [] { return std::make_unique<PcAudioSink>(); });
}

}  // namespace tv::speech
