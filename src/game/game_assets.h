// The game's own images, loaded at every display set-up after the engine test.
#pragma once

// The game's own image ids (0 = none: the file was missing or unreadable, and drawing it shows
// nothing). Replaced by LoadGameAssets at every display set-up; all from the game folder.
extern int TitleLogo;       // "logo.png": the title screen's logo
extern int MenuStrip;       // "menu.png": 4 cells of 64 x 64, filtered (the soft copy)
extern int MenuStripSharp;  // "menu.png": the same cells unfiltered (the crisp copy)
extern int GameSheet;   // "gfx.png", 32 x 32 cells: head 0-7, plate 10, intruder 11, pickup 13
extern int TwirlImage;  // "twirl.png": the burst effects' swirl

// The engine test (EngineTest(60, 2)), then the game's images.
void LoadGameAssets();
// The game's images alone, in their fixed order; each one that fails leaves 0 and one log line.
void LoadGameImages();
