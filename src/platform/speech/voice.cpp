/*
 * Chooses the start-up voice and settings.
 */
#include "platform/speech/voice.h"

namespace tv::speech {

std::optional<std::string> PickVoice(const std::vector<std::string>& names) {
  std::optional<std::string> picked;
  for (const auto& name : names) {
    // No break: a later match replaces an earlier one, so from {"Max A", "ru", "Max B"} the pick
    // is "Max B".
    if (name.find(kPreferredVoiceMark) != std::string::npos) picked = name;
  }
  return picked;
}

void Voice::UsePreferredVoice() { SetVoice(PickVoice(Voices()).value_or(std::string(kDefaultVoice))); }

void SetUpVoice(Voice& voice) {
  voice.SetRate(kStartRate);
  voice.SetVolume(kStartVolume);
  voice.UsePreferredVoice();
}

}  // namespace tv::speech
