// The pause menu opened by Escape during a game. Started by FramePresent, it runs its own frames
// and calls FramePresent one level deep.
#pragma once

// The pause menu's answer, which FramePresent passes on, and how a game stands after a frame: one
// type, so "Quit" in the menu is the very value that ends the game.
enum class GameEnd {
    kNone,            // nothing ended: FramePresent ran no menu, the game plays on
    kContinue,        // the menu was left by "Continue"
    kIntruderAtHead,  // an intruder touched the head
    kQuit,            // "Quit" in the menu: the game ends as if lost
};

// Escape's release is awaited at most this many passes of kPauseReleasePassMs, so a key that never
// comes up (or a release the window never heard of) cannot freeze the program.
constexpr int kPauseReleasePasses = 120;
constexpr int kPauseReleasePassMs = 16;

// GameEnd::kContinue or GameEnd::kQuit. Runs only inside FramePresent with PauseState 2.
GameEnd PauseMenu();
