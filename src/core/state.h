// The program's identity and the process-wide state that start-up creates and the whole run
// shares. Every table here is written as its comment says and lives until the process ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

// ---------------------------------------------------------------------------------------------
// Identity of this build
// ---------------------------------------------------------------------------------------------

constexpr int WeekNumber = 295;
inline const std::string GameNameA = "Saucer Sway";
inline const std::string GameNameB = "Tug Lines";
// "#295 : Saucer Sway Tug Lines"
// Built by appending: GCC 12 at -O2 warns falsely (-Wrestrict) on "#" + std::string.
inline const std::string WindowTitle = [] {
    std::string title = "#";
    title += std::to_string(WeekNumber);
    title += " : ";
    title += GameNameA;
    title += " ";
    title += GameNameB;
    return title;
}();
// The game folder below "Files/": three-digit week number and "/" ("295/").
std::string GameFolder();

// ---------------------------------------------------------------------------------------------
// Settings slots: gCore.Settings[Width] and so on.
// ---------------------------------------------------------------------------------------------

constexpr int Fullscreen = 1;
constexpr int Widescreen = 2;
constexpr int GfxEngine = 3;  // a back end, numbered as GfxEngineOf says
constexpr int ModeIndex = 4;
constexpr int Width = 5;
constexpr int Height = 6;
constexpr int SlowSystem = 7;
constexpr int MasterVolume = 11;
constexpr int SoundVolume = 12;
constexpr int MusicVolume = 13;
constexpr int AudioDriverIndex = 14;

constexpr int kBindingCount = 101;
constexpr int kMaxDisplayModes = 2500;

// The numbers Settings[GfxEngine] and Setup.ini give the drawing back ends: 0 OpenGL, 1 "Direct3D 9"
// (SDL_Renderer), 2 "Direct3D 7" (software). The one place where those numbers meet DrawBackend.
constexpr int GfxEngineOf(DrawBackend backend) {
    switch (backend) {
        case DrawBackend::kOpenGL: return 0;
        case DrawBackend::kSdlRenderer: return 1;
        case DrawBackend::kSoftware: return 2;
    }
    return 0;
}
// Empty for a number that names no back end.
constexpr std::optional<DrawBackend> BackendOfGfxEngine(int value) {
    for (DrawBackend backend : {DrawBackend::kOpenGL, DrawBackend::kSdlRenderer, DrawBackend::kSoftware})
        if (GfxEngineOf(backend) == value) return backend;
    return std::nullopt;
}

// The state start-up creates and every room reads. Each field says who writes it; the values here
// are those of a process before Main runs.
struct CoreState {
    // 100 integer slots, named above. Defaults set by Main (SetDefaultSettings); the settings file
    // and the settings menu write them; display set-up writes Widescreen and ModeIndex (and may
    // replace Width/Height).
    int Settings[100] = {};

    // Control bindings, kept in Setup.ini beside the settings. Codes: 0 unbound, 10-254 keyboard
    // keys, 300 and above joystick inputs (port = code / 50 - 6, input = code % 50). Index
    // (player - 1) * 20 + control. Defaults set at start-up and by ResetControls with
    // SetDefaultBindings (input/controls.h), then overwritten by Setup.ini's "Key=" lines.
    int Bindings[kBindingCount] = {};

    // Audio back-end names as the platform listed them at start-up (index 0 first); written by
    // Main.
    std::vector<std::string> AudioDrivers;
    // 1 when LoadSetup read a line with the key "AUDIODRIVER"; the automatic audio back-end choice
    // of start-up is skipped then. Written only by the settings file's reader.
    int AudioDriverLineSeen = 0;

    // Display: written by display set-up on every (re)open (the test fixtures set the sizes of the
    // displays they open); read by every screen.
    int DisplayWidth = 800, DisplayHeight = 600;   // the opened back buffer, pixels
    int VirtualWidth = 1280, VirtualHeight = 960;  // the logical size screens draw in
    int DisplayModeWidths[kMaxDisplayModes] = {};  // accepted sizes from index 1
    int DisplayModeHeights[kMaxDisplayModes] = {};
    int DisplayModeCount = 0;
    int DisplayOpened = 0;  // 1 once the first loading screen has been shown
    // Displays opened so far. A screen that sees it change knows the pointer may now lie over
    // another part of a new layout, with the button state of the old one.
    int DisplayOpenings = 0;

    // Run-wide values set during start-up (Main); PlayerName also by the score file's reader (the
    // newest record's name) and by the name entry.
    std::string AboutLines[100];        // lines 1-37, shown by the title screen's About tab
    int LoadingDeadline = 0;            // ms: the title screen waits for it after loading
    int MouseDriven = 1;                // 1: the game is played with the mouse
    int BadgeCount = 16;                // badges shown per score record
    std::string PlayerName = "Player";  // put into score records; "Player" until replaced
};
extern CoreState gCore;

// Settings back to the defaults Main sets before reading Setup.ini.
void SetDefaultSettings();

// The record back to the value it has before Main runs, with the default settings (Bindings
// are cleared here; their defaults are the controls', set by ResetControls).
void ResetSharedState();
