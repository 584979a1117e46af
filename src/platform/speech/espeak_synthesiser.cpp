#include "platform/speech/espeak_synthesiser.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/speech/voice.h"

namespace tv::speech {

namespace {

constexpr int kPieceMs = 100;  // short pieces let a skip cut in quickly

// The engine is loaded once and kept for the rest of the process: espeak-ng 1.51's espeak_Terminate
// deadlocks on its own idle queue thread when the engine was set up for synchronous output. The library,
// its voice list and its phoneme tables are loaded on first use, not at start: most sessions never speak.
struct Engine {
  std::mutex mutex;
  std::optional<std::vector<std::string>> voices;  // once listed
  bool load_failed = false;
  int sample_rate = 0;
  std::string voice;  // what the engine was last set to, to spare reloading the voice for every text
  int words_per_minute = 0;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

int OnSamples(short* wav, int count, espeak_EVENT* events) {
  if (wav == nullptr || count <= 0 || events == nullptr || events->user_data == nullptr) return 0;
  const auto& handler = *static_cast<const SampleHandler*>(events->user_data);
  return handler(std::span<std::int16_t>(wav, static_cast<size_t>(count))) ? 0 : 1;
}

// Loads the engine on first use; false when its data cannot be loaded. The caller holds the mutex.
bool LoadEngine(Engine& engine) {
  if (engine.sample_rate > 0) return true;
  if (engine.load_failed) return false;
  // Without DONT_EXIT the library ends the process when its data is missing.
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kPieceMs, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) {
    engine.load_failed = true;
    return false;
  }
  espeak_SetSynthCallback(OnSamples);
  espeak_SetParameter(espeakVOLUME, 100, 0);  // full scale: the voice's volume is applied on playback
  engine.sample_rate = rate;
  return true;
}

}  // namespace

std::unique_ptr<EspeakSynthesiser> EspeakSynthesiser::Open() {
  return std::unique_ptr<EspeakSynthesiser>(new EspeakSynthesiser());
}

EspeakSynthesiser::EspeakSynthesiser() = default;
EspeakSynthesiser::~EspeakSynthesiser() = default;

std::vector<std::string> EspeakSynthesiser::Voices() const {
  Engine& engine = TheEngine();
  std::lock_guard lock(engine.mutex);
  if (!engine.voices) {
    // The voice files are read without loading the engine itself.
    espeak_ng_InitializePath(nullptr);
    std::vector<std::string> names;
    if (const espeak_VOICE** list = espeak_ListVoices(nullptr)) {
      for (; *list != nullptr; ++list) {
        if ((*list)->name != nullptr) names.emplace_back((*list)->name);
      }
    }
    engine.voices = std::move(names);
  }
  return *engine.voices;
}

int EspeakSynthesiser::SampleRate() const {
  Engine& engine = TheEngine();
  std::lock_guard lock(engine.mutex);
  return LoadEngine(engine) ? engine.sample_rate : 0;
}

int EspeakSynthesiser::WordsPerMinute(int rate) {
  const double wpm = espeakRATE_NORMAL * std::pow(3.0, std::clamp(rate, kMinRate, kMaxRate) / 10.0);
  return std::clamp(static_cast<int>(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

void EspeakSynthesiser::Synthesise(std::string_view text, const std::string& voice, int rate,
                                   const SampleHandler& handler) {
  Engine& engine = TheEngine();
  std::lock_guard lock(engine.mutex);
  if (!LoadEngine(engine)) return;
  if (voice != engine.voice) {
    // An unknown name keeps the Russian voice rather than the engine's English default.
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
      espeak_SetVoiceByName(std::string(kDefaultVoice).c_str());
    }
    engine.voice = voice;
    engine.words_per_minute = 0;  // a new voice resets the rate
  }
  const int wpm = WordsPerMinute(rate);
  if (wpm != engine.words_per_minute) {
    espeak_SetParameter(espeakRATE, wpm, 0);
    engine.words_per_minute = wpm;
  }
  const std::string zero_ended(text);
  espeak_Synth(zero_ended.c_str(), zero_ended.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
               const_cast<SampleHandler*>(&handler));
}

}  // namespace tv::speech
