// FramePresent: the fixed order of per-frame services that ends every frame of every screen.
#include "frame/present.h"

#include <string>

#include "core/assets.h"
#include "core/log.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "frame/draw.h"
#include "frame/overlay.h"
#include "frame/pause.h"
#include "frame/screenshot.h"
#include "platform/platform.h"

FrameState gFrame;

namespace {

constexpr float kOverlayScale = 1.5f;
constexpr int kOverlayX = 2;
constexpr int kPointerFrame = 63;
constexpr int kPointerOffset = 12;  // half of the 16-pixel frame at the overlay's scale 1.5

FrameHooks gHooks;  // installed by the program's top

void DrawStatsOverlay() {
    DrawTextAligned(kOverlayX, 2, std::to_string(gFrame.FrameRate), kAlignStart, kAlignStart);
    SelectFont(gAssets.Fonts[kFontOverlay]);
    const std::string lines[] = {
        "Collection : " + std::to_string(gFrame.CollectedCount),
        "Used Memory : " + std::to_string(MemoryInUse()),
        "Drawn Images : " + std::to_string(gDrawing.DrawCounts[kCountImages]) + "/" +
            std::to_string(gDrawing.DrawBudgets[kCountImages]),
        "Drawn Glow : " + std::to_string(gDrawing.DrawCounts[kCountGlow]) + "/" +
            std::to_string(gDrawing.DrawBudgets[kCountGlow]),
        "Drawn Particles : " + std::to_string(gDrawing.DrawCounts[kCountParticles]) + "/" +
            std::to_string(gDrawing.DrawBudgets[kCountParticles]),
    };
    int y = 40;
    for (const std::string& line : lines) {
        DrawTextAligned(kOverlayX, y, line, kAlignStart, kAlignStart);
        y += 20;
    }
    DrawTextAligned(kOverlayX, 150, "Hit F12 to remove this", kAlignStart, kAlignStart);
}

bool AltF4Down() {
    return KeyIsDown(kKeyF4) && (KeyIsDown(kKeyLeftAlt) || KeyIsDown(kKeyRightAlt));
}

// Nothing is drawn that nobody can see: while the window is hidden or minimised the next frame
// skips its drawing and presenting but keeps its pacing, so every rule keeps its timing. A game
// whose window goes out of sight waits in the pause menu; the frame that opens it is still
// drawn, so the menu has the game's picture to show.
void FollowWindow() {
    const int visible = WindowIsVisible() ? 1 : 0;
    if (gFrame.PauseState != 1) gFrame.PauseForHiddenWindow = 0;
    if (visible == 0 && gFrame.WindowWasVisible == 1 && gFrame.PauseState == 1)
        gFrame.PauseForHiddenWindow = 1;
    gFrame.WindowWasVisible = visible;
    SuspendDrawing(visible == 0 && gFrame.PauseForHiddenWindow == 0);
}

}  // namespace

void ResetFrameState() { gFrame = {}; }

void SetFrameHooks(const FrameHooks& hooks) { gHooks = hooks; }

GameEnd FramePresent(int showPointer) {
    GameEnd result = GameEnd::kNone;

    DrawPointPopups();

    if (KeyHits(kKeyTab) > 0) {
        gFrame.SettingsMenuOpen = 1 - gFrame.SettingsMenuOpen;
        WriteSetup();
    }

    if (gFrame.SkipFrame == 1) gFrame.CollectedCount = CollectGarbage();

    // On the skipped frames of slow-system mode F11 and Escape stay unread, so a press made then
    // is still counted on the next presented frame.
    if (gFrame.SkipFrame == 0 || gCore.Settings[SlowSystem] == 0) {
        if (KeyHits(kKeyF11) > 0) TakeScreenshot();
        if ((KeyIsDown(kKeyEscape) || gFrame.PauseForHiddenWindow == 1) && gFrame.PauseState == 1) {
            gFrame.PauseForHiddenWindow = 0;
            gFrame.PauseState = 2;
            result = PauseMenu();
            gFrame.PauseState = 1;
        }
    }

    if (gHooks.settingsMenu != nullptr) gHooks.settingsMenu();

    ResetDrawState();
    SetDrawScale(kOverlayScale, kOverlayScale);
    SelectFont(gAssets.Fonts[kFontOverlayHeading]);
    if (KeyHits(kKeyF12) > 0) gFrame.ShowStats = 1 - gFrame.ShowStats;
    if (gFrame.ShowStats == 1) DrawStatsOverlay();

    if (showPointer == 1 || gFrame.SettingsMenuOpen == 1)
        DrawImageFrame(gAssets.IconStrip, VirtualMouseX() + kPointerOffset,
                       VirtualMouseY() + kPointerOffset, kPointerFrame);

    gFrame.FrameMouseX = int(VirtualMouseX());
    gFrame.FrameMouseY = int(VirtualMouseY());
    gFrame.FrameClickLeft = MouseHits(1);
    gFrame.FrameClickRight = MouseHits(2);

    // The frame is drawn but for the notices: let the device rasterise it while we sleep.
    FlushDrawing();

    // Sleeping 1 ms at a time instead of waiting for the vertical blank keeps 60 frames a second
    // on any refresh rate; the 2 ms allowance absorbs the sleep's overshoot.
    const double frameDue = gFrame.LastFrameEnd - kPacingAllowanceMs + 1000.0 / kPacedFrameRate;
    do {
        Sleep(1);
    } while (Millis() < frameDue);

    SetDrawScale(1, 1);
    DrawNotices();

    if (gCore.Settings[SlowSystem] == 0 || gFrame.SkipFrame == 0) Present(0);

    gFrame.FrameTime = Millis() - gFrame.LastFrameEnd;
    // The pacing makes FrameTime at least 15 ms; the guard only matters for a clock that jumps.
    gFrame.FrameRate =
        (1000 / (gFrame.FrameTime > 0 ? gFrame.FrameTime : 1) + 2 * gFrame.FrameRate) / 3;
    gFrame.LastFrameEnd = Millis();

    gFrame.SkipFrame = 1 - gFrame.SkipFrame;
    FollowWindow();

    if ((AltF4Down() || CloseRequested()) && gHooks.shutdown != nullptr) gHooks.shutdown();
    return result;
}
