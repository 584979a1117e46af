// pcaudiolib opened by the first text's sound rather than with the program (see lazy_library.h and
// espeak_library.cpp). Without the library there is no device: the voice is mute.

#include <pcaudiolib/audio.h>

#include "platform/os/lazy_library.h"

namespace {

constexpr const char* kPcAudio = "libpcaudio.so.0";

}  // namespace

TV_LAZY_CALL(kPcAudio, audio_object*, create_audio_device_object, nullptr,
             (const char* device, const char* application_name, const char* description),
             (device, application_name, description))
TV_LAZY_CALL(kPcAudio, int, audio_object_open, -1,
             (audio_object * object, audio_object_format format, uint32_t rate, uint8_t channels),
             (object, format, rate, channels))
TV_LAZY_VOID(kPcAudio, audio_object_close, (audio_object * object), (object))
TV_LAZY_VOID(kPcAudio, audio_object_destroy, (audio_object * object), (object))
TV_LAZY_CALL(kPcAudio, int, audio_object_write, -1, (audio_object * object, const void* data, size_t bytes),
             (object, data, bytes))
TV_LAZY_CALL(kPcAudio, int, audio_object_drain, -1, (audio_object * object), (object))
TV_LAZY_CALL(kPcAudio, int, audio_object_flush, -1, (audio_object * object), (object))
