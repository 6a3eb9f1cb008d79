// The process-wide tables of state.h, with the values Main gives them before anything runs.
#include "core/state.h"

#include <algorithm>

int Settings[100];
int Bindings[kBindingCount];
std::vector<std::string> AudioDrivers;

int DisplayWidth = 800, DisplayHeight = 600;
int VirtualWidth = 1280, VirtualHeight = 960;
int DisplayModeWidths[kMaxDisplayModes];
int DisplayModeHeights[kMaxDisplayModes];
int DisplayModeCount = 0;
int DisplayOpened = 0;
int DisplayOpenings = 0;

std::string AboutLines[100];
int LoadingDeadline = 0;
int MouseDriven = 1;
int BadgeCount = 16;
std::string PlayerName = "Player";

std::string GameFolder() {
    const std::string padded = "000" + std::to_string(WeekNumber);
    return padded.substr(padded.size() - 3) + "/";
}

void SetDefaultSettings() {
    std::fill(std::begin(Settings), std::end(Settings), 0);
    Settings[Fullscreen] = 0;
    Settings[Width] = 800;
    Settings[Height] = 600;
    Settings[SlowSystem] = 0;
    Settings[MasterVolume] = 50;
    Settings[SoundVolume] = 50;
    Settings[MusicVolume] = 50;
    Settings[GfxEngine] = GfxEngineOf(DrawBackend::kOpenGL);
    Settings[AudioDriverIndex] = 0;
}

void ResetSharedState() {
    SetDefaultSettings();
    AudioDrivers.clear();
    DisplayWidth = 800;
    DisplayHeight = 600;
    VirtualWidth = 1280;
    VirtualHeight = 960;
    std::fill(std::begin(DisplayModeWidths), std::end(DisplayModeWidths), 0);
    std::fill(std::begin(DisplayModeHeights), std::end(DisplayModeHeights), 0);
    DisplayModeCount = 0;
    DisplayOpened = 0;
    DisplayOpenings = 0;
    for (std::string& line : AboutLines) line.clear();
    LoadingDeadline = 0;
    MouseDriven = 1;
    BadgeCount = 16;
    PlayerName = "Player";
}
