// Shared assets loaded at every display set-up: fonts, icon strips, logos, badge sound and images,
// the numbered sound effects; on the first run also the loading screen, the jingle and the scores.
#pragma once

#include <string>

#include "core/assets.h"

// Font scale factors and typeface A, both chosen from the display's width in pixels.
struct FontFactors {
    float large = 0;  // headline and grid sizes
    float small = 0;  // the overlay and notice fonts
};
FontFactors ChooseFontFactors(int displayWidth);
std::string TypefaceAFile(int displayWidth);  // "SVBasicManual.ttf" up to 800, else "November.ttf"

// One font to load: file in the common folder and pixel size; an empty file leaves the slot empty.
struct FontFileAndSize {
    std::string file;
    int pixelSize = 0;
};
// Every font LoadCommonAssets loads for a display of this width, by slot.
struct CommonFontPlan {
    FontFileAndSize fixed[kFontSlots];
    FontFileAndSize grid[kFontGridSlots];
};
CommonFontPlan PlanCommonFonts(int displayWidth);

// Loads the shared assets of core/assets.h from "../Common/" and the game folder; expects the
// display open and the game folder current, and leaves it current. First run (DisplayOpened 0): the loading screen, the
// jingle, and LocalScores from the score file; later runs keep this run's LocalScores.
void LoadCommonAssets();
