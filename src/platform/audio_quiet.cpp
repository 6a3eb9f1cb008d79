// The sound libraries' messages: OpenAL's through its own log level, read when it first starts;
// ALSA's through its process-wide error handler. ALSA is reached through the dynamic loader, the
// way SDL and OpenAL reach it, so the build needs no ALSA headers and a machine without ALSA has
// nothing to quiet.
#include "platform/audio_quiet.h"

#include <dlfcn.h>

#include <cstdlib>

namespace plat {
namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void QuietAlsa() {
    // Kept loaded for the whole run: unloading would drop the handler before SDL or OpenAL load
    // the same library again.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(IgnoreAlsaMessage);
}

}  // namespace

void QuietAudioLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietAlsa();
}

}  // namespace plat
