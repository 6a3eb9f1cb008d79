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
// Settings: 100 integer slots. Defaults set by Main; the settings file and the settings menu
// write them; display set-up writes Widescreen and ModeIndex (and may replace Width/Height).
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
extern int Settings[100];

// Control bindings, kept in Setup.ini beside the settings. Codes: 0 unbound, 10-254 keyboard keys,
// 300 and above joystick inputs (port = code / 50 - 6, input = code % 50). Index (player - 1) * 20
// + control. Defaults set at start-up by SetDefaultBindings (input/controls.h), then overwritten
// by Setup.ini's "Key=" lines; never cleared.
constexpr int kBindingCount = 101;
extern int Bindings[kBindingCount];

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

// Audio back-end names as the platform listed them at start-up (index 0 first).
extern std::vector<std::string> AudioDrivers;

// ---------------------------------------------------------------------------------------------
// Display: written by display set-up on every (re)open; read by every screen.
// ---------------------------------------------------------------------------------------------

extern int DisplayWidth, DisplayHeight;  // the opened back buffer, pixels
extern int VirtualWidth, VirtualHeight;  // the logical size screens draw in
constexpr int kMaxDisplayModes = 2500;
extern int DisplayModeWidths[kMaxDisplayModes];   // accepted sizes from index 1
extern int DisplayModeHeights[kMaxDisplayModes];
extern int DisplayModeCount;
extern int DisplayOpened;  // 1 once the first loading screen has been shown
// Displays opened so far. A screen that sees it change knows the pointer may now lie over another
// part of a new layout, with the button state of the old one.
extern int DisplayOpenings;

// ---------------------------------------------------------------------------------------------
// Run-wide values set during start-up
// ---------------------------------------------------------------------------------------------

extern std::string AboutLines[100];  // lines 1-37, shown by the title screen's About tab
extern int LoadingDeadline;          // ms: the title screen waits for it after loading
extern int MouseDriven;              // 1: the game is played with the mouse
extern int BadgeCount;               // badges shown per score record
extern std::string PlayerName;       // put into score records; "Player" until replaced

// Settings back to the defaults Main sets before reading Setup.ini.
void SetDefaultSettings();

// Every table above (but Bindings, whose defaults are the controls') back to the value it has
// before Main runs.
void ResetSharedState();
