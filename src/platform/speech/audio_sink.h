#pragma once
// Where spoken sound goes: 16-bit mono samples at the synthesiser's rate.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace tv::speech {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // False when there is no output to play through.
  virtual bool Open(int sample_rate) = 0;
  virtual void Write(std::span<const std::int16_t> samples) = 0;
  // Waits until everything written has been played.
  virtual void Drain() = 0;
  // Drops what has been written but not played yet.
  virtual void Flush() = 0;
};

using AudioSinkFactory = std::function<std::unique_ptr<AudioSink>()>;

}  // namespace tv::speech
