// The ids of the shared fonts, images and sounds every screen draws and plays with, and the
// loaders that log a file they cannot use. The ids are filled in by the display set-up.
#pragma once

#include <string>

constexpr int kFontSlots = 20;
constexpr int kFontGridSlots = 100;
constexpr int kFixedFonts = 13;
constexpr int kFontGridSteps = 9;

// The shared ids, 0 = none (a missing or unreadable file). Written only by LoadCommonAssets
// (app/common_assets), at every display set-up: they belong to the open display.
struct SharedAssets {
    // Fonts: fixed roles in slots 1-13 (FontRole below). FontGrid: (typeface - 1) * 10 + step
    // for typefaces 1-3 and size steps 0-8.
    int Fonts[kFontSlots] = {};
    int FontGrid[kFontGridSlots] = {};
    int IconStrip = 0;       // "icons.png", 64 frames of 16 x 16, filtered; frame 63 is the pointer
    int IconStripSharp = 0;  // the same frames, unfiltered
    int CommonLogo = 0;      // "logo.png" (or "logo50.png" for the 50th game) from Common/
    int PartnerLogo = 0;     // "Hearthside.png"
    int BadgeSound = 0;      // "badgeget.wav": the start-up jingle
    int BadgeImages = 0;     // "badges.png" from the game folder, 16 frames of 64 x 64
};
extern SharedAssets gAssets;
// No ids, as at program start.
void ResetSharedAssets();

// The Fonts slots screens draw with, by role (typeface and base size as LoadCommonAssets loads
// them). Slots 8-13 are loaded too but no screen of this game uses them.
enum FontRole : int {
    kFontOverlayHeading = 1,  // A 24: the overlay's frame rate; a score's name and points
    kFontOverlay = 2,         // A 16 at the small factor: the overlay's lines, the settings menu
    kFontNotice = 3,          // A 16 at the small factor: notices, pop-ups, ranking rows, dates
    kFontDetail = 4,          // A 20: a score's "Complete!"
    kFontHeadline = 5,        // B 96: "Game Over", "Saving Screenshot", the name being typed
    kFontSubheadline = 6,     // B 72: "Enter Your Name", the line under "Saving Screenshot"
    kFontMenu = 7,            // B 32: the pause menu, "Click Here to Start"
};

// Loaders that write one log line naming the file when it cannot be used (missing, truncated or
// corrupt), and give 0 then. Images are loaded with the handle at their centre when the caller
// has asked the platform for that.
int LoadImageLogged(const std::string& file, int flags);
int LoadStripLogged(const std::string& file, int frameWidth, int frameHeight, int frameCount,
                    int flags);
int LoadSampleLogged(const std::string& file);

// The log line for a file of the current folder that cannot be used: "File missing" or "File
// unreadable". Each full path is reported once until ForgetUnusableFiles, so a file loaded twice
// (icons.png, menu.png) or at many sizes (a font) gives one line per loading.
void LogUnusable(const std::string& file);
void ForgetUnusableFiles();
