// The palette of 28 numbered colours the banners and screens draw with, each easing toward a
// target colour.
#pragma once

// Current colour components at 0..83 (colour k at 3k..3k+2), targets at 200..283; the rest stays
// 0. Written only here: targets by InitPalette (at start-up) and SetPaletteTarget, current values
// by StepPalette. All 0 before start-up.
struct PaletteState {
    int Palette[400] = {};
};
extern PaletteState gPalette;
constexpr int kPaletteColours = 28;
constexpr int kPaletteTargetBase = 200;
constexpr int kPaletteFallbackColour = 13;  // mid grey, drawn for colour numbers out of range

void InitPalette();
void SetPaletteTarget(int k, int r, int g, int b);
// Moves every current component toward its target by `step`, stopping on it; step <= 0: nothing.
void StepPalette(int step);
// Draw colour = current value of colour k (out of 0..27: colour 13), alpha 1.
void SetPaletteColour(int k);
// Every component 0, as at program start.
void ResetPalette();
