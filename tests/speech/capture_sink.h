/*
 * Records everything a speaking thread sends to an audio output so a test can inspect it
 * afterwards. CaptureSink implements AudioSink and writes into a CapturedSound held by shared_ptr.
 * The test keeps its own pointer and can read after the sink has been handed to the voice and
 * destroyed. Every sink member takes the record's mutex. CaptureInto builds a factory: each call
 * makes a fresh sink, and all of them share one record.
 */
#pragma once
// An audio output that keeps what it is given, for tests of the speaking thread.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/speech/audio_sink.h"

namespace tv::test {

// Shared record of one output. The fields are written under mutex from the speaking thread, and
// Peak and Count read them under the same lock.
struct CapturedSound {
  std::mutex mutex;
  bool opened = false;
  int sample_rate = 0;
  std::vector<std::int16_t> samples;
  int drains = 0;
  int flushes = 0;

  // Largest absolute sample, or 0 when nothing was written. The cast to int lets -32768 count as
  // 32768 rather than overflow.
  int Peak() {
    std::lock_guard lock(mutex);
    int peak = 0;
    for (auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }
  size_t Count() {
    std::lock_guard lock(mutex);
    return samples.size();
  }
};

class CaptureSink : public speech::AudioSink {
 public:
  CaptureSink(std::shared_ptr<CapturedSound> sound, bool can_open) : sound_(std::move(sound)), can_open_(can_open) {}
  // Keeps the requested rate even when opening is refused, so a test can see the rate that was
  // asked for. The return value alone tells the caller whether a device exists.
  bool Open(int sample_rate) override {
    std::lock_guard lock(sound_->mutex);
    sound_->opened = can_open_;
    sound_->sample_rate = sample_rate;
    return can_open_;
  }
  void Write(std::span<const std::int16_t> samples) override {
    std::lock_guard lock(sound_->mutex);
    sound_->samples.insert(sound_->samples.end(), samples.begin(), samples.end());
  }
  void Drain() override {
    std::lock_guard lock(sound_->mutex);
    ++sound_->drains;
  }
  void Flush() override {
    std::lock_guard lock(sound_->mutex);
    ++sound_->flushes;
  }

 private:
  std::shared_ptr<CapturedSound> sound_;
  bool can_open_;
};

// The factory copies the shared_ptr, so every sink it makes, including one per reopening, appends
// to the same record.
inline speech::AudioSinkFactory CaptureInto(std::shared_ptr<CapturedSound> sound, bool can_open = true) {
  return [sound, can_open] { return std::make_unique<CaptureSink>(sound, can_open); };
}

}  // namespace tv::test
