// The pause menu opened by Escape during a game. Started by FramePresent, it runs its own frames
// and calls FramePresent one level deep.
#pragma once

// The pause menu's results.
constexpr int kPauseContinue = 1;
constexpr int kPauseQuit = 99;

// Escape's release is awaited at most this many passes of kPauseReleasePassMs, so a key that never
// comes up (or a release the window never heard of) cannot freeze the program.
constexpr int kPauseReleasePasses = 120;
constexpr int kPauseReleasePassMs = 16;

// kPauseContinue or kPauseQuit. Runs only inside FramePresent with PauseState 2.
int PauseMenu();
