// FramePresent on the virtual clock: pacing, the frame-rate formula, slow-system presenting, the
// global keys, mouse sampling, notices, and the ways out.
#include <memory>
#include <utility>

#include "core/assets.h"
#include "frame/draw.h"
#include "frame/engine_test.h"
#include "frame/overlay.h"
#include "frame/present.h"
#include "headless_fixture.h"

namespace {

class Present : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        OpenPixelDisplay(320, 240);
        ChangeFolder("Files/295/");
        gFrame.LastFrameEnd = Millis();
    }

    // An Escape held into the pause menu is let go on the menu's first presented frame and
    // pressed again on its second, which continues the game.
    static void ReleaseAndPressEscapeInTheMenu() {
        // The twin runs a copy of the hook, so the count lives outside it.
        auto menuFrames = std::make_shared<int>(0);
        headless::SetPresentHook([menuFrames](int) {
            if (gFrame.PauseState != 2) {
                *menuFrames = 0;
                return;
            }
            headless::SetKey(kKeyEscape, ++*menuFrames >= 2);
        });
    }
};

TEST_F(Present, PacesToFifteenMillisecondsAndNeverMakesUpForSlowFrames) {
    struct Case { int work, frameTime; };
    // 1000 / 60 - 2 = 14.67: a frame ends no earlier than 15 ms after the previous one; a frame
    // that took longer sleeps once more and pacing restarts from its end.
    const Case cases[] = {{0, 15}, {10, 15}, {14, 15}, {15, 16}, {40, 41}};
    for (const Case& c : cases) {
        gFrame.LastFrameEnd = Millis();
        headless::AdvanceClock(c.work);
        FramePresent(0);
        EXPECT_EQ(gFrame.FrameTime, c.frameTime) << "work " << c.work;
        EXPECT_EQ(gFrame.LastFrameEnd, Millis());
    }
}

TEST_F(Present, FrameRateIsSmoothedOverThirds) {
    gFrame.FrameRate = 0;
    FramePresent(0);
    EXPECT_EQ(gFrame.FrameRate, 22);  // (1000 / 15 + 0) / 3
    FramePresent(0);
    EXPECT_EQ(gFrame.FrameRate, 36);  // (66 + 44) / 3
    for (int i = 0; i < 50; ++i) FramePresent(0);
    EXPECT_GE(gFrame.FrameRate, 64);
    EXPECT_LE(gFrame.FrameRate, 66);
}

TEST_F(Present, SlowSystemPresentsEverySecondFrame) {
    const int before = headless::PresentCount();
    gCore.Settings[SlowSystem] = 1;
    for (int i = 0; i < 60; ++i) FramePresent(0);
    EXPECT_EQ(headless::PresentCount() - before, 30);

    gCore.Settings[SlowSystem] = 0;
    for (int i = 0; i < 10; ++i) FramePresent(0);
    EXPECT_EQ(headless::PresentCount() - before, 40);
}

TEST_F(Present, TogglesTheMenuAndOverlayByTabAndF12) {
    const int menu = gFrame.SettingsMenuOpen, stats = gFrame.ShowStats;
    headless::PressKey(kKeyTab);
    headless::PressKey(kKeyF12);
    FramePresent(0);
    EXPECT_NE(gFrame.SettingsMenuOpen, menu);
    EXPECT_NE(gFrame.ShowStats, stats);
    headless::PressKey(kKeyTab);
    FramePresent(0);
    EXPECT_EQ(gFrame.SettingsMenuOpen, menu);
    EXPECT_NE(gFrame.ShowStats, stats) << "one toggle per press";
}

TEST_F(Present, EscapeOpensThePauseMenuOnlyWhilePausingIsAllowed) {
    struct Case { int pauseState; GameEnd result; int after; };
    const Case cases[] = {{0, GameEnd::kNone, 0}, {1, GameEnd::kContinue, 1}, {2, GameEnd::kNone, 2}};
    // The Escape that opened the menu is let go there and pressed again: Continue.
    ReleaseAndPressEscapeInTheMenu();
    for (const Case& c : cases) {
        headless::SetKey(kKeyEscape, true);
        gFrame.PauseState = c.pauseState;
        EXPECT_EQ(FramePresent(0), c.result) << "pause state " << c.pauseState;
        EXPECT_EQ(gFrame.PauseState, c.after);
    }
}

TEST_F(Present, SlowSystemLooksAtEscapeOnlyOnPresentedFrames) {
    gCore.Settings[SlowSystem] = 1;
    gFrame.PauseState = 1;
    gFrame.SkipFrame = 1;
    ReleaseAndPressEscapeInTheMenu();
    headless::SetKey(kKeyEscape, true);
    EXPECT_EQ(FramePresent(0), GameEnd::kNone);
    EXPECT_EQ(gFrame.SkipFrame, 0);
    EXPECT_EQ(FramePresent(0), GameEnd::kContinue);
}

TEST_F(Present, SamplesTheMouseOncePerFrame) {
    headless::SetMouse(123, 45);
    FramePresent(1);
    headless::SetMouse(200, 100);
    EXPECT_EQ(gFrame.FrameMouseX, 123) << "screens read the position of the last frame end";
    EXPECT_EQ(gFrame.FrameMouseY, 45);
    FramePresent(1);
    EXPECT_EQ(gFrame.FrameMouseX, 200);
    EXPECT_EQ(gFrame.FrameMouseY, 100);
}

TEST_F(Present, AltF4AndTheCloseButtonEndTheProgram) {
    struct Case { const char* name; int keys[2]; bool close; bool ends; };
    const Case cases[] = {
        {"left Alt+F4", {kKeyLeftAlt, kKeyF4}, false, true},
        {"right Alt+F4", {kKeyRightAlt, kKeyF4}, false, true},
        {"F4 alone", {kKeyF4, 0}, false, false},
        {"Alt alone", {kKeyLeftAlt, 0}, false, false},
        {"close button", {0, 0}, true, true},
    };
    for (const Case& c : cases) {
        HeadlessFixture::TearDown();
        SetUp();
        for (int key : c.keys)
            if (key != 0) headless::SetKey(key, true);
        if (c.close) {
            headless::RequestClose();
            // The thanks screen that follows ends on a second close.
            headless::SetPresentHook([](int) { headless::RequestClose(); });
        }
        bool ended = false;
        try {
            FramePresent(0);
        } catch (const headless::ProcessExit& exit) {
            ended = true;
            EXPECT_EQ(exit.status, 0) << c.name;
        }
        EXPECT_EQ(ended, c.ends) << c.name;
    }
}

TEST_F(Present, NoticesStackUpwardAndExpireAfterThreeSeconds) {
    ChangeFolder("../Common/");
    gAssets.Fonts[kFontNotice] = LoadFont("SVBasicManual.ttf", 12, kFontSmooth);
    ChangeFolder("../295/");
    if (gAssets.Fonts[kFontNotice] == 0) GTEST_SKIP() << "no font file to measure notices with";
    gCore.VirtualHeight = 240;
    // The highest row showing a fresh (yellow) notice box.
    auto topmostYellowRow = [] {
        const Pixels screen = GrabScreenPixels(0, 0, 320, 240);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const uint32_t p = ReadPixelArgb(screen, x, y);
                if (Red(p) > 120 && Green(p) > 120 && Blue(p) < 60) return y;
            }
        return -1;
    };
    for (int shown = 1; shown <= 5; ++shown) {
        gOverlay.Notices.clear();
        for (int i = 0; i < shown; ++i) PostNotice("MMMMMMMM", 1);
        ClearScreen();
        FramePresent(0);
        EXPECT_EQ(topmostYellowRow(), 240 - 16 - (shown - 1) * 14) << shown << " notices";
    }

    for (int frame = 2; frame < 180; ++frame) FramePresent(0);
    EXPECT_EQ(gOverlay.Notices.size(), 5u);
    ClearScreen();
    FramePresent(0);
    EXPECT_TRUE(gOverlay.Notices.empty());
    EXPECT_EQ(topmostYellowRow(), -1);
}

// A small display loads the notice font larger than the layout's 16 units: the stack then rises
// so the lowest box ends at the screen's bottom edge, and spreads so no box hides the one below.
TEST_F(Present, NoticesInAnEnlargedFontStayOnScreenAndApart) {
    ChangeFolder("../Common/");
    gAssets.Fonts[kFontNotice] = LoadFont("SVBasicManual.ttf", 40, kFontSmooth);
    ChangeFolder("../295/");
    if (gAssets.Fonts[kFontNotice] == 0) GTEST_SKIP() << "no font file to measure notices with";
    SelectFont(gAssets.Fonts[kFontNotice]);
    const int boxHeight = TextHeightOf();
    ASSERT_GT(boxHeight, 16);
    gCore.VirtualHeight = 240;
    // The highest and lowest rows showing a fresh (yellow) notice box.
    auto yellowRows = [] {
        const Pixels screen = GrabScreenPixels(0, 0, 320, 240);
        int top = -1, bottom = -1;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const uint32_t p = ReadPixelArgb(screen, x, y);
                if (Red(p) > 120 && Green(p) > 120 && Blue(p) < 60) {
                    if (top < 0) top = y;
                    bottom = y;
                }
            }
        return std::pair{top, bottom};
    };
    for (int shown = 1; shown <= 3; ++shown) {
        gOverlay.Notices.clear();
        for (int i = 0; i < shown; ++i) PostNotice("MMMMMMMM", 1);
        ClearScreen();
        FramePresent(0);
        const auto [top, bottom] = yellowRows();
        EXPECT_EQ(bottom, 239) << shown << " notices";
        EXPECT_EQ(top, 240 - boxHeight - (shown - 1) * (boxHeight - 2)) << shown << " notices";
    }
}

// A window nobody can see is not drawn or presented, yet every frame keeps its 60-a-second pace;
// off a game (the title, say) nothing else changes. Drawing comes back on the frame after the
// window shows again, and the engine test draws whether it is seen or not.
TEST_F(Present, HiddenWindowIsNotDrawnButKeepsItsPace) {
    const auto frame = [](int red) {
        ResetDrawState();
        SetColour(red, 0, 0);
        SetDrawBlend(kBlendSolid);
        DrawFilledRect(0, 0, 320, 240);
        return FramePresent(0);
    };
    gFrame.ShowStats = 0;
    frame(10);
    EXPECT_EQ(Red(PixelAt(300, 200)), 10);

    headless::SetWindowShown(false);
    frame(20);  // the window went during this frame: it was drawn before anyone knew
    const int shown = headless::ShownPresentCount(), presents = headless::PresentCount();
    const int start = Millis();
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(frame(30), GameEnd::kNone);
        EXPECT_EQ(gFrame.FrameTime, 15);
    }
    EXPECT_EQ(Millis() - start, 60 * 15);
    EXPECT_EQ(headless::PresentCount() - presents, 60) << "the frame loop must run on";
    EXPECT_EQ(headless::ShownPresentCount(), shown) << "presented while hidden";
    EXPECT_EQ(Red(PixelAt(300, 200)), 20) << "drawn while hidden";
    EXPECT_EQ(gFrame.PauseState, 0);

    headless::SetWindowShown(true);
    frame(40);
    frame(50);
    EXPECT_EQ(Red(PixelAt(300, 200)), 50);
    EXPECT_EQ(headless::ShownPresentCount(), shown + 1);

    headless::SetWindowShown(false);
    frame(60);
    CostPerPresent(40);  // a slow machine ends the measuring after its first steps
    const int engineShown = headless::ShownPresentCount(), enginePresents = headless::PresentCount();
    EngineTest(60, 2);
    headless::SetPresentHook(nullptr);
    EXPECT_GT(headless::PresentCount(), enginePresents);
    EXPECT_EQ(headless::ShownPresentCount() - engineShown,
              headless::PresentCount() - enginePresents)
        << "the engine test measured frames that were not drawn";
}

}  // namespace
