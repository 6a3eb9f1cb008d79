// The three drawing back ends in a real window (DISPLAY, or a private 1920x1080 Xvfb), at
// 800x600, 1280x800 and 1920x1080 where the size matters:
// - the engine test's own measurement: n = 500, 1000, ... 20000 invisible sprites (frame 0 of the
//   icon strip at scale 2 in the virtual space, random turn 1-360, black at alpha 0, alpha
//   blending), ten frames each with the real pacing and frame-rate formula, stopping once the rate
//   falls to 54; reports the best n, the "Main sprites" budget it gives and the frame time at
//   n = 2000 and 5000;
// - process CPU time (Mesa's threads included) of a whole title frame as a player sees it, of the
//   plain backdrop loop, and of a busy game frame.
// Every figure depends on the machine's load; run it on a quiet machine and note the load average.
#include <benchmark/benchmark.h>

#include "bench_fixtures.h"

#include <time.h>

#include <chrono>
#include <list>
#include <string>

#include "../tests/xvfb_display.h"
#include "app/common_assets.h"
#include "app/startup.h"
#include "core/log.h"
#include "core/state.h"
#include "frame/draw.h"
#include "frame/palette.h"
#include "frame/present.h"
#include "game/game_assets.h"
#include "game/objects.h"
#include "game/play.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_host.h"
#include "screens/title.h"

namespace {

constexpr int kDisplayW = 800, kDisplayH = 600;
constexpr int kVirtualW = 1280, kVirtualH = 960;
// The sizes benchmarks are run at where the size matters: index 0-2.
constexpr int kSizes[][2] = {{800, 600}, {1280, 800}, {1920, 1080}};
constexpr int kStep = 500, kMaxSprites = 20000, kStepFrames = 10;
constexpr int kTarget = 60, kMargin = 6;
constexpr float kSpriteScale = 2;

struct Backend {
    const char* name;
    void (*select)();
};
const Backend kBackends[] = {
    {"OpenGL", &SelectOpenGLBackend},
    {"SDL_Renderer", &SelectDirect3D9Backend},
    {"Software", &SelectDirect3D7Backend},
};

std::string GameFile(const std::string& relative) { return std::string(CD_GAME_DIR) + "/Files/" + relative; }

// Opens a window of width x height with back end `index`, with the virtual resolution the game
// picks for its shape; false (and the benchmark skipped) when it cannot.
bool OpenWith(benchmark::State& state, int index, int width = kDisplayW, int height = kDisplayH) {
    std::string why;
    if (!xvfb::EnsureDisplay(why, "1920x1080x24")) {
        state.SkipWithError(why.c_str());
        return false;
    }
    plat::SetHost(plat::MakeSdlHost());
    kBackends[index].select();
    if (!OpenDisplay(width, height, 0, 60) || ActiveBackendName() != kBackends[index].name) {
        std::string message = std::string(kBackends[index].name) + " cannot start here: " + LastPlatformError();
        for (const std::string& note : DisplayFallbackNotes()) message += "; " + note;
        state.SkipWithError(message.c_str());
        CloseDisplay();
        return false;
    }
    gCore.DisplayWidth = width;
    gCore.DisplayHeight = height;
    const int ratio = width * 100 / height;  // 16:9 and 16:10 get their wide virtual sizes
    gCore.VirtualWidth = ratio == 177 ? 1600 : ratio == 160 ? 1440 : kVirtualW;
    gCore.VirtualHeight = ratio == 177 || ratio == 160 ? 900 : kVirtualH;
    SetVirtualResolution(gCore.VirtualWidth, gCore.VirtualHeight);
    return true;
}

void CloseAll() {
    CloseDisplay();
    headless::Install();
}

// The engine test's pacing and smoothed rate, with the time spent outside the pacing sleep.
struct Pacer {
    int lastFrameEnd = Milliseconds();
    int frameRate = 60;
    int frameTime = 0;

    void EndFrame() {
        FlushDrawing();
        const double due = lastFrameEnd - 2 + 1000.0 / 60;
        do {
            Sleep(1);
        } while (Milliseconds() < due);
        Present(0);
        frameTime = Milliseconds() - lastFrameEnd;
        frameRate = (1000 / (frameTime > 0 ? frameTime : 1) + 2 * frameRate) / 3;
        lastFrameEnd = Milliseconds();
    }
};

void DrawSpriteFrame(int sprite, int count) {
    ClearScreen();
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    SetDrawBlend(kBlendSolid);
    SetDrawColor(40, 60, 90);
    SetDrawAlpha(1);
    // Stands in for the backdrop and logos.
    DrawFilledRect(0, 0, float(gCore.VirtualWidth), float(gCore.VirtualHeight));
    SetDrawBlend(kBlendAlpha);
    for (int i = 0; i <= count; ++i) {
        SetDrawRotation(float(RandomInt(1, 360)));
        SetDrawColor(0, 0, 0);
        SetDrawAlpha(0);
        SetDrawScale(kSpriteScale, kSpriteScale);
        const int y = RandomInt(1, gCore.VirtualHeight);
        const int x = RandomInt(1, gCore.VirtualWidth);
        DrawImageFrame(sprite, float(x), float(y), 0);
    }
}

// CPU time of the whole process (Mesa's rasteriser threads included), in ms.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

// Mean frame time in ms over ten paced frames of `count` sprites; `cpuMs` gets the mean process
// CPU time per frame, which a busy machine inflates far less than the frame time.
double PacedFrameMs(Pacer& pacer, int sprite, int count, double* cpuMs = nullptr) {
    int total = 0;
    const double cpuBefore = ProcessCpuMs();
    for (int f = 0; f < kStepFrames; ++f) {
        DrawSpriteFrame(sprite, count);
        pacer.EndFrame();
        total += pacer.frameTime;
    }
    if (cpuMs) *cpuMs = (ProcessCpuMs() - cpuBefore) / kStepFrames;
    return double(total) / kStepFrames;
}

// The engine test's sprite, centred on its handle; 0 (the benchmark skipped and the display
// closed) when the game folder has not been built.
int LoadEngineTestSprite(benchmark::State& state) {
    SetAutoCentreHandle(true);
    const int sprite = LoadImageStrip(GameFile("Common/icons.png"), 16, 16, 0, 1, kImageMasked);
    if (!sprite) {
        state.SkipWithError("icons.png not found; build the game folder first");
        CloseAll();
    }
    return sprite;
}

void BM_EngineTestMeasurement(benchmark::State& state) {
    const int index = int(state.range(0));
    const int* size = kSizes[state.range(1)];
    if (!OpenWith(state, index, size[0], size[1])) return;
    const int sprite = LoadEngineTestSprite(state);
    if (!sprite) return;
    int best = 0;
    double at2000 = 0, at5000 = 0, cpu2000 = 0, cpu5000 = 0;
    for (auto _ : state) {
        Pacer pacer;
        for (int f = 0; f < 30; ++f) PacedFrameMs(pacer, sprite, 0);  // the intro's frames settle the rate
        best = 0;
        for (int n = kStep; n <= kMaxSprites; n += kStep) {
            PacedFrameMs(pacer, sprite, n);
            if (n == kStep) continue;
            if (pacer.frameRate >= kTarget - kMargin) best = n;
            if (pacer.frameRate <= kTarget - kMargin) break;
        }
        at2000 = PacedFrameMs(pacer, sprite, 2000, &cpu2000);
        at5000 = PacedFrameMs(pacer, sprite, 5000, &cpu5000);
    }
    state.SetLabel(kBackends[index].name);
    state.counters["best_n"] = best;
    // The budget the engine test would log as "Main sprites" (below 1000: slow-system mode).
    state.counters["main_sprites"] = int(double(best) * double(0.9f));
    state.counters["frame_ms_n2000"] = at2000;
    state.counters["frame_ms_n5000"] = at5000;
    state.counters["cpu_ms_n2000"] = cpu2000;
    state.counters["cpu_ms_n5000"] = cpu5000;
    CloseAll();
}

// Process CPU per paced engine-test frame of n sprites, over many frames: steadier than the
// measurement's ten-frame steps for comparing one build of a back end with another; at 800x600
// and 1920x1080, where each sprite covers three and a half times the pixels.
void BM_SpriteFrameCpu(benchmark::State& state) {
    const int index = int(state.range(0));
    const int count = int(state.range(1));
    const int* size = kSizes[state.range(2)];
    if (!OpenWith(state, index, size[0], size[1])) return;
    const int sprite = LoadEngineTestSprite(state);
    if (!sprite) return;
    Pacer pacer;
    for (auto _ : state) {
        DrawSpriteFrame(sprite, count);
        pacer.EndFrame();
    }
    state.SetLabel(kBackends[index].name);
    CloseAll();
}

// The plainest screen loop: the turned backdrop stripes and FramePresent with its real pacing.
// The process CPU time per frame is what the back end costs; the pacing sleep is not counted.
void BM_BackdropFrameCpu(benchmark::State& state) {
    const int index = int(state.range(0));
    ResetProcessState();
    if (!OpenWith(state, index)) return;
    gFrame.LastFrameEnd = Millis();
    for (auto _ : state) {
        BeginFrame();
        DrawBackground();
        FramePresent(1);
    }
    state.SetLabel(kBackends[index].name);
    CloseAll();
}

// The whole title screen at rest as a player sees it: the striped backdrop, the three layers of
// the menu strip crisp and soft, the panel and its score table with records, the banner, the logo,
// the hints and the pointer, with FramePresent's real pacing; process CPU time per frame.
void BM_TitleFrameCpu(benchmark::State& state) {
    const int index = int(state.range(0));
    const int* size = kSizes[state.range(1)];
    ResetProcessState();
    if (!OpenWith(state, index, size[0], size[1])) return;
    ChangeFolder("Files/295/");
    gCore.DisplayOpened = 1;  // no loading screen, no jingle, no score file
    LoadCommonAssets();
    LoadGameImages();
    InitPalette();
    StepPalette(1024);
    ChangeFolder("../../");
    if (gAssets.Fonts[kFontOverlay] == 0 || gAssets.IconStripSharp == 0) {
        state.SkipWithError("game files not found; build the game folder first");
        CloseAll();
        return;
    }
    gScores.LocalScores = benchfix::MakeRecords(40, [](int i) { return i % 3; });
    TitleRun run;
    run.introStep = 32;  // slid in, as the screen rests after its first half second
    run.bannerSlide = 0;
    gFrame.LastFrameEnd = Millis();
    for (auto _ : state) RunTitleFrame(run);
    state.SetLabel(std::string(kBackends[index].name) + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
    gScores.LocalScores.clear();
    CloseAll();
}

using benchfix::BusyBoard;

// A busy game frame (rules, backdrop, every object, FramePresent with its pacing), CPU time only.
void BM_GameFrameCpu(benchmark::State& state) {
    const int index = int(state.range(0));
    ResetProcessState();
    if (!OpenWith(state, index)) return;
    SetAutoCentreHandle(true);
    gGameAssets.GameSheet =
        LoadImageStrip(GameFile("295/gfx.png"), 32, 32, 0, 100, kImageMasked | kImageFiltered);
    gGameAssets.TwirlImage =
        LoadImageFile(GameFile("295/twirl.png"), kImageMasked | kImageFiltered);
    if (!gGameAssets.GameSheet) {
        state.SkipWithError("gfx.png not found; build the game folder first");
        CloseAll();
        return;
    }
    gGame.Difficulty = 1;
    const std::list<ect> board = BusyBoard();
    GameRun run;
    StartGame(run);
    gFrame.LastFrameEnd = Millis();
    for (auto _ : state) {
        state.PauseTiming();
        gGame.GameObjects = board;
        run.held = &gGame.GameObjects.front();
        run.holding = true;
        run.latch = true;
        run.quota = 60;
        run.sx = 0.5f;
        state.ResumeTiming();
        RunGameFrame(run);
    }
    state.SetLabel(kBackends[index].name);
    gGameAssets.GameSheet = gGameAssets.TwirlImage = 0;
    CloseAll();
}

// A private Xvfb goes when the benchmark binary does.
struct XvfbGuard {
    ~XvfbGuard() { xvfb::StopPrivateXvfb(); }
} gXvfbGuard;

}  // namespace

// Arguments: back end (0 OpenGL, 1 SDL_Renderer, 2 software), then size (0 800x600, 1 1280x800,
// 2 1920x1080) where there is one.
BENCHMARK(BM_EngineTestMeasurement)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SpriteFrameCpu)->ArgsProduct({{0, 1, 2}, {5000}, {0, 2}})->Iterations(60)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFrameCpu)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Iterations(120)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackdropFrameCpu)->DenseRange(0, 2)->Iterations(120)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameCpu)->DenseRange(0, 2)->Iterations(120)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
