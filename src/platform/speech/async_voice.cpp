#include "platform/speech/async_voice.h"

#include <algorithm>

namespace tv::speech {

AsyncVoice::AsyncVoice(std::unique_ptr<Synthesiser> synthesiser, AudioSinkFactory audio)
    : synthesiser_(std::move(synthesiser)), audio_(std::move(audio)) {
  if (!synthesiser_ || !audio_) {
    output_ = Output::Missing;
    return;
  }
  worker_ = std::thread([this] { Run(); });
}

AsyncVoice::~AsyncVoice() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void AsyncVoice::Speak(std::string_view text) {
  {
    std::lock_guard lock(mutex_);
    if (output_ == Output::Missing || stopping_) return;
    queue_.emplace_back(text);
  }
  wake_.notify_one();
}

void AsyncVoice::Skip() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  ++skips_;  // the text being spoken sees the change at its next piece of sound
}

void AsyncVoice::SetVolume(int volume) { volume_ = std::clamp(volume, kMinVolume, kMaxVolume); }
int AsyncVoice::Volume() const { return volume_; }
void AsyncVoice::SetRate(int rate) { rate_ = std::clamp(rate, kMinRate, kMaxRate); }
int AsyncVoice::Rate() const { return rate_; }
std::vector<std::string> AsyncVoice::Voices() const {
  return synthesiser_ ? synthesiser_->Voices() : std::vector<std::string>();
}

void AsyncVoice::SetVoice(const std::string& name) {
  std::lock_guard lock(mutex_);
  voice_ = name;
  pick_preferred_ = false;
}

void AsyncVoice::UsePreferredVoice() {
  {
    std::lock_guard lock(mutex_);
    if (output_ == Output::Missing) return;  // mute: nothing to choose from
    if (output_ == Output::Opening) {
      pick_preferred_ = true;  // the speaking thread chooses as it opens the engine
      return;
    }
  }
  Voice::UsePreferredVoice();
}

std::string AsyncVoice::CurrentVoice() const {
  std::lock_guard lock(mutex_);
  return voice_;
}

void AsyncVoice::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return output_ == Output::Missing || (queue_.empty() && !speaking_); });
}

bool AsyncVoice::Audible() const {
  std::lock_guard lock(mutex_);
  return output_ != Output::Missing;
}

void AsyncVoice::Run() {
  // The engine and the device are opened for the first text, here and not in the constructor that
  // start-up waits for: opening may take a moment (a sound server to reach), and a session that never
  // speaks keeps neither resident.
  {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    speaking_ = true;  // the first text waits in the queue while the output opens
  }
  std::unique_ptr<AudioSink> sink = audio_();
  const bool open = sink && sink->Open(synthesiser_->SampleRate());
  const std::vector<std::string> voices = open ? synthesiser_->Voices() : std::vector<std::string>();
  {
    std::lock_guard lock(mutex_);
    output_ = open ? Output::Open : Output::Missing;
    if (!open) queue_.clear();
    if (open && pick_preferred_) voice_ = PickVoice(voices).value_or(std::string(kDefaultVoice));
    pick_preferred_ = false;
    speaking_ = false;
  }
  idle_.notify_all();
  if (!open) return;

  for (;;) {
    std::string text;
    std::string voice;
    std::uint64_t skip_mark = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) break;
      text = std::move(queue_.front());
      queue_.pop_front();
      voice = voice_;
      skip_mark = skips_;
      speaking_ = true;
    }
    SpeakOne(*sink, text, voice, rate_, skip_mark);
    {
      std::lock_guard lock(mutex_);
      speaking_ = false;
    }
    idle_.notify_all();
  }
  sink->Flush();
}

void AsyncVoice::SpeakOne(AudioSink& sink, const std::string& text, const std::string& voice, int rate,
                          std::uint64_t skip_mark) {
  bool cut = false;
  synthesiser_->Synthesise(text, voice, rate, [&](std::span<std::int16_t> samples) {
    if (stopping_ || skips_ != skip_mark) {
      cut = true;
      return false;
    }
    // The volume is applied while playing, so quiet mode silences a text already under way.
    const int volume = volume_;
    if (volume != kMaxVolume) {
      for (auto& s : samples) s = static_cast<std::int16_t>(s * volume / kMaxVolume);
    }
    sink.Write(samples);
    return true;
  });
  if (cut) {
    sink.Flush();
  } else {
    sink.Drain();
  }
}

}  // namespace tv::speech
