// The floor's record of state.h, and the settings' defaults.
#include "core/state.h"

#include <algorithm>

// Left at its member defaults until ResetSharedState and SetDefaultSettings assign it.
CoreState gCore;

std::string GameFolder() {
    // Padding with "000" and keeping the last three characters turns 295 into "295/" and 5 into
    // "005/".
    const std::string padded = "000" + std::to_string(WeekNumber);
    return padded.substr(padded.size() - 3) + "/";
}

void SetDefaultSettings() {
    // Slots no line below names, such as Widescreen and ModeIndex, stay 0.
    std::fill(std::begin(gCore.Settings), std::end(gCore.Settings), 0);
    gCore.Settings[Fullscreen] = 0;
    gCore.Settings[Width] = 800;
    gCore.Settings[Height] = 600;
    gCore.Settings[SlowSystem] = 0;
    gCore.Settings[MasterVolume] = 50;
    gCore.Settings[SoundVolume] = 50;
    gCore.Settings[MusicVolume] = 50;
    gCore.Settings[GfxEngine] = GfxEngineOf(DrawBackend::kOpenGL);
    gCore.Settings[AudioDriverIndex] = 0;
}

void ResetSharedState() {
    // Assigning a value-initialised record brings every field back to its member initialiser.
    gCore = {};
    SetDefaultSettings();
}
