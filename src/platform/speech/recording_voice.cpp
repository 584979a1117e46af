/*
 * Records instead of speaking: each Speak stores the text with the volume current at that moment,
 * and each Skip stores how many texts were recorded by then. Every member takes the one mutex, so
 * a background speaker and a test thread may call it together.
 */
#include "platform/speech/recording_voice.h"

#include <algorithm>

namespace tv::speech {

RecordingVoice::RecordingVoice(std::vector<std::string> voices) : voices_(std::move(voices)) {}

void RecordingVoice::Speak(std::string_view text) {
  std::lock_guard lock(mutex_);
  spoken_.push_back({std::string(text), volume_});
}

void RecordingVoice::Skip() {
  std::lock_guard lock(mutex_);
  // Stores spoken_.size(): after three Speak calls a Skip records 3. Clear empties both lists, so
  // positions count from 0 again.
  skips_.push_back(spoken_.size());
}

void RecordingVoice::SetVolume(int volume) {
  std::lock_guard lock(mutex_);
  // Out-of-range values are clamped: 150 becomes 100 and -5 becomes 0. Only texts spoken
  // afterwards carry the new volume.
  volume_ = std::clamp(volume, kMinVolume, kMaxVolume);
}

int RecordingVoice::Volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void RecordingVoice::SetRate(int rate) {
  std::lock_guard lock(mutex_);
  rate_ = std::clamp(rate, kMinRate, kMaxRate);
}

int RecordingVoice::Rate() const {
  std::lock_guard lock(mutex_);
  return rate_;
}

std::vector<std::string> RecordingVoice::Voices() const {
  std::lock_guard lock(mutex_);
  return voices_;
}

void RecordingVoice::SetVoice(const std::string& name) {
  std::lock_guard lock(mutex_);
  current_ = name;
}

std::string RecordingVoice::CurrentVoice() const {
  std::lock_guard lock(mutex_);
  return current_;
}

std::vector<Utterance> RecordingVoice::Spoken() const {
  std::lock_guard lock(mutex_);
  return spoken_;
}

std::vector<std::string> RecordingVoice::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& u : spoken_) texts.push_back(u.text);
  return texts;
}

int RecordingVoice::Skips() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(skips_.size());
}

std::vector<size_t> RecordingVoice::SkipPositions() const {
  std::lock_guard lock(mutex_);
  return skips_;
}

void RecordingVoice::Clear() {
  std::lock_guard lock(mutex_);
  spoken_.clear();
  skips_.clear();
}

}  // namespace tv::speech
