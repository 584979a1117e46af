#pragma once
// The voice of the running program: espeak-ng played through the default audio output. It never fails:
// without the engine or a sound device it is a voice that says nothing.

#include <memory>

#include "platform/speech/async_voice.h"

namespace tv::speech {

std::unique_ptr<AsyncVoice> CreateSystemVoice();

}  // namespace tv::speech
