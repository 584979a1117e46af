#pragma once
// The default audio output of the machine (a sound server or ALSA), through pcaudiolib.

#include "platform/speech/audio_sink.h"

struct audio_object;

namespace tv::speech {

class PcAudioSink : public AudioSink {
 public:
  PcAudioSink() = default;
  ~PcAudioSink() override;
  PcAudioSink(const PcAudioSink&) = delete;
  PcAudioSink& operator=(const PcAudioSink&) = delete;

  bool Open(int sample_rate) override;
  void Write(std::span<const std::int16_t> samples) override;
  void Drain() override;
  void Flush() override;

 private:
  audio_object* device_ = nullptr;
  bool open_ = false;
};

}  // namespace tv::speech
