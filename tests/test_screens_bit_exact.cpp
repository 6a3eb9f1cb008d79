// Whole screens as the software renderer draws them when it runs (image quads trimmed to their
// visible texels, vector spans, bands shared by two threads) against the same screens filled
// quad by quad through the plain reference, whole quads, one thread: byte for byte the same.
// Each screen is played twice from the same fresh state, once each way.
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "app/common_assets.h"
#include "app/startup.h"
#include "core/state.h"
#include "frame/engine_test.h"
#include "frame/overlay.h"
#include "frame/palette.h"
#include "frame/present.h"
#include "game/game_assets.h"
#include "game/objects.h"
#include "game/play.h"
#include "headless_fixture.h"
#include "platform/render_soft/raster_plain.h"
#include "scores/scores.h"
#include "screens/settings_menu.h"
#include "screens/title.h"

namespace {

struct StopScreen {};  // thrown by the present hook to end a screen that would run on

// A game board with every kind of object, some of them turned, faded or half off the screen.
std::list<ect> EveryKindOfObject() {
    std::list<ect> board;
    const int kinds[] = {kPlate, kIntruder, kIntruderBurst, kPickup, kPickupBurst};
    int i = 0;
    for (int kind : kinds) {
        for (int k = 0; k < 6; ++k, ++i) {
            ect o;
            o.t = kind;
            o.x = float(-20 + 233 * k + 17 * i);
            o.y = float(80 + 160 * (i % 6));
            o.xs = kind == kIntruderBurst || kind == kPickupBurst ? 6.0f + float(k) : 0.5f * float(k);
            o.ys = kind == kIntruderBurst || kind == kPickupBurst ? 6.0f : -0.25f * float(k);
            o.rot = float(37 * i);
            o.health = 20 + 13 * k;
            board.push_back(o);
        }
    }
    return board;
}

std::list<Scores> SomeRecords() {
    std::list<Scores> records;
    for (int i = 0; i < 12; ++i) {
        Scores s;
        s.Score = 1000 - 70 * i;
        s.Timestamp = 62353036800LL + 3600LL * i;
        s.Name = "Player " + std::to_string(i);
        s.Badges = i * 37;
        s.GameMode = i % 3;
        for (int k = 1; k <= 30; ++k) s.Best[k] = i + k;
        records.push_back(s);
    }
    return records;
}

void TitleScene() {
    gScores.LocalScores = SomeRecords();
    headless::SetMouse(300, 200);
    TitleRun run;
    RunTitleFrame(run);  // everything sliding in
    RunTitleFrame(run);
    run.introStep = 32;  // at rest
    run.bannerSlide = 0;
    RunTitleFrame(run);
}

void SettingsScene() {
    headless::SetMouse(120, 90);
    gFrame.SettingsMenuOpen = 1;
    gSettingsMenu.SettingsSlide = 20;  // fully out
    TitleRun run;
    run.introStep = 32;
    run.bannerSlide = 0;
    RunTitleFrame(run);
}

void GameScene() {
    gGame.Difficulty = 1;
    GameRun run;
    StartGame(run);
    gGame.GameObjects = EveryKindOfObject();
    run.held = &gGame.GameObjects.front();
    run.holding = true;
    run.latch = true;
    RunGameFrame(run);
    RunGameFrame(run);
}

void EngineTestScene() {
    // The intro's sliding logos, then the first measured frames with their invisible sprites.
    headless::SetPresentHook([](int frame) {
        if (frame > 1 + kEngineTestIntroFrames + 3) throw StopScreen{};
    });
    try {
        EngineTest(60, 2);
    } catch (const StopScreen&) {
    }
}

struct ScreenCase {
    const char* what;
    int width, height;
    void (*scene)();
};

class ScreensBitExact : public HeadlessFixture {
protected:
    // Plays `c` from a fresh state and returns every presented frame.
    std::vector<std::vector<uint32_t>> Play(const ScreenCase& c, bool plain) {
        headless::Install(root.string());
        ResetProcessState();
        ChangeFolder("Files/295/");
        SelectDirect3D7Backend();
        EXPECT_TRUE(OpenDisplay(c.width, c.height, 0, 60));
        gCore.DisplayWidth = c.width;
        gCore.DisplayHeight = c.height;
        const bool wide = c.width * 9 == c.height * 16;
        gCore.VirtualWidth = wide ? 1600 : 1280;
        gCore.VirtualHeight = wide ? 900 : 960;
        SetVirtualResolution(gCore.VirtualWidth, gCore.VirtualHeight);
        gCore.DisplayOpened = 1;
        LoadCommonAssets();
        LoadGameImages();
        InitPalette();
        StepPalette(1024);
        gFrame.LastFrameEnd = Millis();
        gFrame.ShowStats = 0;  // its memory figures differ from run to run

        std::vector<std::vector<uint32_t>> frames;
        auto keep = [&frames, &c] { frames.push_back(GrabScreenPixels(0, 0, c.width, c.height).argb); };
        headless::SetPresentHook([&keep](int) { keep(); });
        soft::UseQuadFiller(plain ? &soft::FillQuadPlain : nullptr);
        c.scene();
        if (c.scene == &EngineTestScene) keep();  // its hook replaced ours
        soft::UseQuadFiller(nullptr);
        headless::SetPresentHook(nullptr);
        CloseDisplay();
        return frames;
    }

    void TearDown() override {
        soft::UseQuadFiller(nullptr);
        HeadlessFixture::TearDown();
    }
};

TEST_F(ScreensBitExact, EveryScreenMatchesThePlainReference) {
#ifdef CD_GAME_DIR
    if (!std::filesystem::exists(files() / "Common")) GTEST_SKIP() << "game files not built";
#endif
    const ScreenCase cases[] = {
        {"title", 800, 600, &TitleScene},
        {"title", 1920, 1080, &TitleScene},
        {"settings menu over the title", 800, 600, &SettingsScene},
        {"game with every kind of object", 800, 600, &GameScene},
        {"game with every kind of object", 1920, 1080, &GameScene},
        {"engine test", 800, 600, &EngineTestScene},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto fast = Play(c, false);
        const auto plain = Play(c, true);
        ASSERT_EQ(fast.size(), plain.size());
        ASSERT_FALSE(fast.empty());
        for (size_t f = 0; f < fast.size(); ++f) {
            ASSERT_EQ(fast[f].size(), plain[f].size());
            size_t differing = 0, first = fast[f].size();
            for (size_t i = 0; i < fast[f].size(); ++i) {
                if (fast[f][i] == plain[f][i]) continue;
                if (differing++ == 0) first = i;
            }
            EXPECT_EQ(differing, 0u) << "frame " << f << ", first at " << first % size_t(c.width) << ","
                                      << first / size_t(c.width) << std::hex << ": "
                                      << (differing ? fast[f][first] : 0) << " where the reference has "
                                      << (differing ? plain[f][first] : 0);
        }
        // Not a blank screen compared with a blank screen.
        size_t lit = 0;
        for (uint32_t p : fast.back()) lit += (p & 0x00FFFFFFu) != 0;
        EXPECT_GT(lit, fast.back().size() / 2);
    }
}

}  // namespace
