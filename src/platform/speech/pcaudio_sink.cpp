/*
 * Plays 16-bit mono samples on a pcaudiolib device that is created on the first Open and destroyed
 * with the object. Write, Drain and Flush do nothing unless the last Open succeeded, so without
 * the library or a device the sink stays silent.
 */
#include "platform/speech/pcaudio_sink.h"

#include <pcaudiolib/audio.h>

#include <bit>

namespace tv::speech {

// Samples go out as raw native int16 bytes under the S16LE format.
static_assert(std::endian::native == std::endian::little, "samples are handed over as S16LE");

PcAudioSink::~PcAudioSink() {
  if (device_ == nullptr) return;
  if (open_) audio_object_close(device_);
  audio_object_destroy(device_);
}

bool PcAudioSink::Open(int sample_rate) {
  if (device_ == nullptr) device_ = create_audio_device_object(nullptr, "TARVELON", "Speech");
  if (device_ == nullptr || sample_rate <= 0) return false;
  open_ = audio_object_open(device_, AUDIO_OBJECT_FORMAT_S16LE, static_cast<uint32_t>(sample_rate), 1) == 0;
  return open_;
}

void PcAudioSink::Write(std::span<const std::int16_t> samples) {
  if (open_) audio_object_write(device_, samples.data(), samples.size_bytes());
}

void PcAudioSink::Drain() {
  if (open_) audio_object_drain(device_);
}

void PcAudioSink::Flush() {
  if (open_) audio_object_flush(device_);
}

}  // namespace tv::speech
