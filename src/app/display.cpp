// DisplaySetup: turns the display settings into an open window or full screen and loads every
// image, font and sound, bracketed by the crash marker.
#include "app/display.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/common_assets.h"
#include "core/log.h"
#include "core/state.h"
#include "frame/overlay.h"
#include "game/game_assets.h"
#include "platform/platform.h"

namespace {

constexpr int kRefreshRate = 60;
constexpr int kFullscreenDepths[] = {32, 24, 16};
constexpr const char* kSeparator = "-=-=-=-=-=-=-=-=-=-=-=-=-=-";

bool UsableAspect(int w, int h) {
    return w * 10 / 16 == h || w * 9 / 16 == h || w * 3 / 4 == h;
}

bool AlreadyListed(int w, int h) {
    for (int i = 1; i <= gCore.DisplayModeCount; ++i)
        if (gCore.DisplayModeWidths[i] == w && gCore.DisplayModeHeights[i] == h) return true;
    return false;
}

void SelectBackend() {
    const std::optional<DrawBackend> backend = BackendOfGfxEngine(gCore.Settings[GfxEngine]);
    if (!backend) return;
    switch (*backend) {
    case DrawBackend::kOpenGL:
        SelectOpenGLBackend();
        WriteLog("\tUsing OpenGL Driver");
        break;
    case DrawBackend::kSdlRenderer:
        SelectDirect3D9Backend();
        WriteLog("\tUsing DirectX 9 Driver");
        break;
    case DrawBackend::kSoftware:
        SelectDirect3D7Backend();
        WriteLog("\tUsing DirectX 7 Driver");
        break;
    }
}

// Nothing can be drawn without a display, so the run ends here. Every back end was tried and none
// got a window (no display server, say, over SSH): the marker would only blame OpenGL for that
// and move the next start off it for good, so it goes. It stays for starts that die or are
// killed while a display is open and loading.
[[noreturn]] void FailToOpen() {
    DeleteFile(kCrashMarker);
    const std::string reason = LastPlatformError();
    const std::string line =
        "Could not open the display: " + (reason.empty() ? "no reason given" : reason);
    std::fprintf(stderr, "%s\n", line.c_str());
    WriteLog("\t" + line);
    CloseLog();
    EndProcess(1);
}

}  // namespace

DisplaySetupState gDisplaySetup;

void ResetDisplaySetup() { gDisplaySetup = {}; }

void TellOfMoveOffOpenGL() {
    if (gDisplaySetup.MovedOffOpenGL != 1) return;
    gDisplaySetup.MovedOffOpenGL = 0;
    // One line: stacked notices overlap on small displays.
    PostNotice("Last start did not finish: now on DirectX 9, not OpenGL. Press Tab to change it back.",
               1);
}

int ChooseDisplayDepth() {
    if (gCore.Settings[Fullscreen] != 1) return 0;
    for (int depth : kFullscreenDepths)
        if (DisplayModeExists(gCore.DisplayWidth, gCore.DisplayHeight, depth, 0)) return depth;
    PostNotice("Can't set to fullscreen in this resolution.", 1);
    return 0;
}

void ChooseVirtualResolution() {
    gCore.Settings[Widescreen] = 0;
    gCore.VirtualWidth = 1280;
    gCore.VirtualHeight = 960;
    if (gCore.DisplayWidth * 9 / 16 == gCore.DisplayHeight) {
        gCore.Settings[Widescreen] = 1;
        gCore.VirtualWidth = 1600;
        gCore.VirtualHeight = 900;
        WriteLog("\tWidescreen mode!");
    }
    if (gCore.DisplayWidth * 10 / 16 == gCore.DisplayHeight) {
        gCore.Settings[Widescreen] = 1;
        gCore.VirtualWidth = 1440;
        gCore.VirtualHeight = 900;
        WriteLog("\tWidescreen mode B (10:16)!");
    }
}

void BuildDisplayModeList() {
    gCore.DisplayModeCount = 0;
    const int platformModes = CountDisplayModes();
    for (int i = 0; i < platformModes; ++i) {
        const DisplayMode mode = GetDisplayMode(i);
        const int w = mode.width, h = mode.height;
        if (!UsableAspect(w, h) || AlreadyListed(w, h)) continue;
        // The table keeps its first sizes when a platform reports more than it holds.
        if (gCore.DisplayModeCount >= kMaxDisplayModes - 1) break;
        gCore.DisplayModeCount += 1;
        gCore.DisplayModeWidths[gCore.DisplayModeCount] = w;
        gCore.DisplayModeHeights[gCore.DisplayModeCount] = h;
        if (w == gCore.Settings[Width] && h == gCore.Settings[Height]) {
            gCore.Settings[ModeIndex] = gCore.DisplayModeCount;
            gCore.DisplayWidth = w;
            gCore.DisplayHeight = h;
        }
    }
    gCore.Settings[Width] = gCore.DisplayWidth;
    gCore.Settings[Height] = gCore.DisplayHeight;
}

void DisplaySetup() {
    BuildDisplayModeList();
    WriteLog("");
    WriteLog(kSeparator);
    WriteLog("Applying Graphical Settings");
    if (gCore.DisplayOpened == 1) {
        CloseDisplay();
        WriteLog("\tChanged Graphics Mode ingame.");
    }
    if (PathKind(kCrashMarker) != 0 &&
        BackendOfGfxEngine(gCore.Settings[GfxEngine]) == DrawBackend::kOpenGL) {
        gCore.Settings[GfxEngine] = GfxEngineOf(DrawBackend::kSdlRenderer);
        gDisplaySetup.MovedOffOpenGL = 1;
    }
    SelectBackend();
    const int depth = ChooseDisplayDepth();
    WriteLog("\tResolution : " + std::to_string(gCore.DisplayWidth) + "x" +
             std::to_string(gCore.DisplayHeight) + "," + std::to_string(depth));

    CloseStream(OpenForWriting(kCrashMarker));
    const bool opened = OpenDisplay(gCore.DisplayWidth, gCore.DisplayHeight, depth, kRefreshRate);
    for (const std::string& note : DisplayFallbackNotes()) WriteLog("\t" + note);
    if (!opened) FailToOpen();
    ++gCore.DisplayOpenings;
    ChooseVirtualResolution();
    SetVirtualResolution(gCore.VirtualWidth, gCore.VirtualHeight);
    LoadCommonAssets();
    LoadGameAssets();
    WriteLog(kSeparator);
    DeleteFile(kCrashMarker);
}
