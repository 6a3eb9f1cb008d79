// The game's images, loaded in their fixed order after the engine test has set the budgets.
#include "game/game_assets.h"

#include "core/assets.h"
#include "frame/engine_test.h"
#include "platform/platform.h"

int TitleLogo = 0;
int MenuStrip = 0;
int MenuStripSharp = 0;
int GameSheet = 0;
int TwirlImage = 0;

namespace {
constexpr int kEngineTestFps = 60;
constexpr int kEngineTestSpriteScale = 2;
constexpr int kMenuCell = 64;
constexpr int kMenuCells = 4;
constexpr int kSheetCell = 32;
constexpr int kSheetCells = 100;
}  // namespace

void LoadGameImages() {
    const int smooth = kImageMasked | kImageFiltered;
    TitleLogo = LoadImageLogged("logo.png", smooth);
    MenuStrip = LoadStripLogged("menu.png", kMenuCell, kMenuCell, kMenuCells, smooth);
    MenuStripSharp = LoadStripLogged("menu.png", kMenuCell, kMenuCell, kMenuCells, kImageMasked);
    GameSheet = LoadStripLogged("gfx.png", kSheetCell, kSheetCell, kSheetCells, smooth);
    TwirlImage = LoadImageLogged("twirl.png", smooth);
}

void LoadGameAssets() {
    EngineTest(kEngineTestFps, kEngineTestSpriteScale);
    LoadGameImages();
}
