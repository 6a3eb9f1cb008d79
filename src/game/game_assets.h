// The game's own images, loaded at every display set-up after the engine test.
#pragma once

// The game's own image ids (0 = none: the file was missing or unreadable, and drawing it shows
// nothing). Written only by LoadGameAssets, at every display set-up; all from the game folder.
struct GameAssets {
    int TitleLogo = 0;       // "logo.png": the title screen's logo
    int MenuStrip = 0;       // "menu.png": 4 cells of 64 x 64, filtered (the soft copy)
    int MenuStripSharp = 0;  // "menu.png": the same cells unfiltered (the crisp copy)
    int GameSheet = 0;       // "gfx.png", 32 x 32 cells: head 0-7, plate 10, intruder 11, pickup 13
    int TwirlImage = 0;      // "twirl.png": the burst effects' swirl
};
extern GameAssets gGameAssets;
// No ids, as at program start.
void ResetGameAssets();

// The engine test (EngineTest(60, 2)), then the game's images.
void LoadGameAssets();
// The game's images alone, in their fixed order; each one that fails leaves 0 and one log line.
void LoadGameImages();
