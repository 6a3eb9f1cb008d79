// FramePresent, the one service every screen loop calls at the end of each frame, and the
// per-frame state it keeps: pacing, frame rate, slow-system skipping, the sampled mouse, the
// global keys (Tab, F11, Escape, F12, Alt+F4) and the window's close button.
#pragma once

#include "frame/pause.h"

// The per-frame state. Written by FramePresent unless a field says otherwise.
struct FrameState {
    int LastFrameEnd = 0;  // ms: Millis() at the end of the previous FramePresent; Main sets it too
    int FrameTime = 0;     // ms from the previous frame end to this one
    int FrameRate = 0;     // smoothed frames per second; read by the engine test
    int SkipFrame = 0;     // toggled at the end of every frame; 1: slow-system skips the next
    int ShowStats = 1;     // statistics overlay on; F12 toggles, the engine test clears it
    int CollectedCount = 0;  // result of the last collection pass
    // 0 no pausing, 1 pausing allowed (game in play), 2 pause menu open. FramePresent sets 2 and
    // back to 1 around the pause menu; the title screen sets 1 for a game and 0 after it; PlayGame
    // sets 0 when its game ends; Main sets 0 after loading.
    int PauseState = 0;
    // Toggled by Tab; the settings menu slides by it, and its Apply clears it.
    int SettingsMenuOpen = 0;
    int FrameMouseX = 0, FrameMouseY = 0;  // virtual mouse at the last frame end, truncated
    // Button presses since the previous sampling. FramePresent runs the settings menu first,
    // which samples them for itself and clears the left one when one of its controls used it,
    // then samples them again for the screens at the frame's end.
    int FrameClickLeft = 0, FrameClickRight = 0;
    int WindowWasVisible = 1;      // the window could be seen at the last frame end
    int PauseForHiddenWindow = 0;  // 1: the game's window went out of sight; the next frame pauses
};
extern FrameState gFrame;

constexpr int kPacedFrameRate = 60;
constexpr int kPacingAllowanceMs = 2;  // a frame may end this much early

// The record back to its start-up values.
void ResetFrameState();

// What FramePresent runs from the rooms above the frame: one frame of the settings menu, and the
// program's way out when the player closes it (never returns). The program's top installs them
// at start-up and with every process reset; a frame skips a hook that is not installed.
struct FrameHooks {
    void (*settingsMenu)() = nullptr;
    void (*shutdown)() = nullptr;
};
void SetFrameHooks(const FrameHooks& hooks);

// Ends a frame: pop-ups, global keys, settings menu, overlay, pointer (showPointer 1), mouse
// sampling, pacing to 60 a second, notices, present. Returns GameEnd::kNone, or the pause menu's
// answer when it ran. Does not return when the program is asked to close.
GameEnd FramePresent(int showPointer);
