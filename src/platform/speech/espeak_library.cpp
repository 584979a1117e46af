// espeak-ng opened by the first text rather than with the program (see lazy_library.h): most sessions never
// speak, and the engine with its audio layers (pcaudiolib, PulseAudio, ALSA, the sound file codecs) keeps
// megabytes of pages resident from the moment it is mapped. Without the library every call fails as the
// engine reports a failure, and the voice is mute.

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include "platform/os/lazy_library.h"

namespace {

constexpr const char* kEspeak = "libespeak-ng.so.1";

}  // namespace

TV_LAZY_VOID(kEspeak, espeak_ng_InitializePath, (const char* path), (path))
TV_LAZY_CALL(kEspeak, const espeak_VOICE**, espeak_ListVoices, nullptr, (espeak_VOICE * wanted), (wanted))
TV_LAZY_CALL(kEspeak, int, espeak_Initialize, -1,
             (espeak_AUDIO_OUTPUT output, int buffer_ms, const char* path, int options),
             (output, buffer_ms, path, options))
TV_LAZY_VOID(kEspeak, espeak_SetSynthCallback, (t_espeak_callback * callback), (callback))
TV_LAZY_CALL(kEspeak, espeak_ERROR, espeak_SetParameter, EE_INTERNAL_ERROR,
             (espeak_PARAMETER parameter, int value, int relative), (parameter, value, relative))
TV_LAZY_CALL(kEspeak, espeak_ERROR, espeak_SetVoiceByName, EE_INTERNAL_ERROR, (const char* name), (name))
TV_LAZY_CALL(kEspeak, espeak_ERROR, espeak_Synth, EE_INTERNAL_ERROR,
             (const void* text, size_t size, unsigned int position, espeak_POSITION_TYPE position_type,
              unsigned int end_position, unsigned int flags, unsigned int* unique_identifier, void* user_data),
             (text, size, position, position_type, end_position, flags, unique_identifier, user_data))
