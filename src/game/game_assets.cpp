// The game's images, loaded in their fixed order after the engine test has set the budgets.
#include "game/game_assets.h"

#include "core/assets.h"
#include "frame/engine_test.h"
#include "platform/platform.h"

// Zeroed by ResetGameAssets; only LoadGameImages fills its fields, in the order that function
// loads them.
GameAssets gGameAssets;

namespace {
// The two arguments given to EngineTest before any game image is loaded: a rate of 60 and a sprite
// scale of 2.
constexpr int kEngineTestFps = 60;
constexpr int kEngineTestSpriteScale = 2;
constexpr int kMenuCell = 64;
constexpr int kMenuCells = 4;
constexpr int kSheetCell = 32;
constexpr int kSheetCells = 100;
}  // namespace

void LoadGameImages() {
    // Every image except MenuStripSharp is loaded masked and filtered; the sharp copy drops only
    // kImageFiltered.
    const int smooth = kImageMasked | kImageFiltered;
    gGameAssets.TitleLogo = LoadImageLogged("logo.png", smooth);
    gGameAssets.MenuStrip = LoadStripLogged("menu.png", kMenuCell, kMenuCell, kMenuCells, smooth);
    // menu.png is read a second time with the other flag set, so the two strips carry different
    // ids.
    gGameAssets.MenuStripSharp =
        LoadStripLogged("menu.png", kMenuCell, kMenuCell, kMenuCells, kImageMasked);
    gGameAssets.GameSheet = LoadStripLogged("gfx.png", kSheetCell, kSheetCell, kSheetCells, smooth);
    gGameAssets.TwirlImage = LoadImageLogged("twirl.png", smooth);
}

void LoadGameAssets() {
    // EngineTest runs first so the budgets it sets are in place before any image is loaded.
    EngineTest(kEngineTestFps, kEngineTestSpriteScale);
    LoadGameImages();
}

void ResetGameAssets() { gGameAssets = {}; }
