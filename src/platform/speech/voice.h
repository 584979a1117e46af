#pragma once
// The program's one speaking voice. Speak never waits: the text is queued and spoken in the background.
// Volume and rate use the classic desktop speech scales (volume 0-100, rate -10..10, 0 = normal).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::speech {

class Voice {
 public:
  virtual ~Voice() = default;

  virtual void Speak(std::string_view text) = 0;
  // Drops the text being spoken and everything queued behind it.
  virtual void Skip() = 0;

  virtual void SetVolume(int volume) = 0;  // clamped to 0..100
  virtual int Volume() const = 0;
  virtual void SetRate(int rate) = 0;  // clamped to -10..10
  virtual int Rate() const = 0;

  // Names of the installed voices, in the engine's order.
  virtual std::vector<std::string> Voices() const = 0;
  virtual void SetVoice(const std::string& name) = 0;
  virtual std::string CurrentVoice() const = 0;
  // Takes the preferred installed voice (PickVoice), or else the default one. A voice whose engine loads
  // with the first text makes the choice then, and reports the default voice until it has.
  virtual void UsePreferredVoice();
};

inline constexpr int kMinVolume = 0;
inline constexpr int kMaxVolume = 100;
inline constexpr int kMinRate = -10;
inline constexpr int kMaxRate = 10;

// The voice taken when no installed voice is preferred: the Russian one.
inline constexpr std::string_view kDefaultVoice = "ru";
// Installed voices whose name contains this (letter case matters) are preferred.
inline constexpr std::string_view kPreferredVoiceMark = "Max";
inline constexpr int kStartRate = 1;
inline constexpr int kStartVolume = 100;

// The last voice whose name contains the preferred mark, or nothing.
std::optional<std::string> PickVoice(const std::vector<std::string>& names);

// Start-up settings: rate 1, full volume, the preferred voice or else the default one (UsePreferredVoice).
void SetUpVoice(Voice& voice);

}  // namespace tv::speech
