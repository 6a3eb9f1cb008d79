// The palette: 27 colours from three levels per component (k = 9G + 3R + B) and one warm pink,
// each with a current value that eases toward its target.
#include "frame/palette.h"

#include "frame/draw.h"

PaletteState gPalette;

namespace {
constexpr int kPaletteValues = 3 * kPaletteColours;  // 84 current components
constexpr int kLevels[3] = {0, 128, 255};
}  // namespace

void SetPaletteTarget(int k, int r, int g, int b) {
    if (k < 0 || k >= kPaletteColours) return;
    gPalette.Palette[kPaletteTargetBase + 3 * k] = r;
    gPalette.Palette[kPaletteTargetBase + 3 * k + 1] = g;
    gPalette.Palette[kPaletteTargetBase + 3 * k + 2] = b;
}

void InitPalette() {
    for (int k = 0; k < 27; ++k) SetPaletteTarget(k, kLevels[(k / 3) % 3], kLevels[k / 9], kLevels[k % 3]);
    SetPaletteTarget(27, 255, 100, 100);
}

void StepPalette(int step) {
    if (step <= 0) return;
    for (int i = 0; i < kPaletteValues; ++i) {
        int& value = gPalette.Palette[i];
        const int target = gPalette.Palette[kPaletteTargetBase + i];
        // Compared before adding, so a huge step cannot overflow past the target.
        if (value < target) value = target - value <= step ? target : value + step;
        if (value > target) value = value - target <= step ? target : value - step;
    }
}

void SetPaletteColour(int k) {
    if (k < 0 || k >= kPaletteColours) k = kPaletteFallbackColour;
    SetColour(float(gPalette.Palette[3 * k]), float(gPalette.Palette[3 * k + 1]),
              float(gPalette.Palette[3 * k + 2]), 1.0f);
}

void ResetPalette() { gPalette = {}; }
