// FramePresent, the one service every screen loop calls at the end of each frame, and the
// per-frame state it keeps: pacing, frame rate, slow-system skipping, the sampled mouse, the
// global keys (Tab, F11, Escape, F12, Alt+F4) and the window's close button.
#pragma once

#include "frame/pause.h"

// All written by FramePresent (unless said otherwise) and reset by ResetFrameState.
extern int LastFrameEnd;      // ms: Millis() at the end of the previous FramePresent
extern int FrameTime;         // ms from the previous frame end to this one
extern int FrameRate;         // smoothed frames per second; read by the engine test
extern int SkipFrame;         // toggled at the end of every frame; 1: slow-system skips the next
extern int ShowStats;         // statistics overlay on; F12 toggles, the engine test clears it
extern int CollectedCount;    // result of the last collection pass
extern int PauseState;        // 0 no pausing, 1 pausing allowed (game in play), 2 pause menu open
extern int SettingsMenuOpen;  // toggled by Tab; the settings menu slides by it
extern int FrameMouseX, FrameMouseY;         // virtual mouse at the last frame end, truncated
extern int FrameClickLeft, FrameClickRight;  // button presses counted up to the last frame end
extern int WindowWasVisible;  // the window could be seen at the last frame end
extern int PauseForHiddenWindow;  // 1: the game's window went out of sight; the next frame pauses

constexpr int kPacedFrameRate = 60;
constexpr int kPacingAllowanceMs = 2;  // a frame may end this much early

// The start-up values of the state above (LastFrameEnd 0, ShowStats 1).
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
