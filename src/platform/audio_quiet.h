// Keeps the sound libraries' own complaints off the player's terminal. Without a sound device ALSA
// and OpenAL each print a screenful while the drivers are probed; the program already falls back
// to silence and says in its log which driver it tried.
#pragma once

namespace plat {

// Once, before the first audio driver is probed. An OpenAL log level the user set is kept.
void QuietAudioLibraries();

}  // namespace plat
