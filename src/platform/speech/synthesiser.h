#pragma once
// A text-to-speech engine that makes 16-bit mono samples and hands them over piece by piece.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv::speech {

// Receives each piece of sound as it is made (it may change the samples in place); false stops the text.
using SampleHandler = std::function<bool(std::span<std::int16_t>)>;

class Synthesiser {
 public:
  virtual ~Synthesiser() = default;
  virtual int SampleRate() const = 0;
  virtual std::vector<std::string> Voices() const = 0;
  // Makes the sound of one text with the named voice at a rate of -10..10; returns when the text is done or
  // the handler stopped it.
  virtual void Synthesise(std::string_view text, const std::string& voice, int rate,
                          const SampleHandler& handler) = 0;
};

}  // namespace tv::speech
