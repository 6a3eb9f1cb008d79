// Display set-up: the list of usable sizes, the requested size, the back end with its crash
// fallback, full-screen depth, the virtual resolution, and a display that will not open.
#include "app/display.h"
#include "frame/overlay.h"
#include "headless_fixture.h"

namespace {

class DisplaySetupTest : public HeadlessFixture {
protected:
    // The log is opened under Files/ before returning to the game folder, so Debug.txt lands in
    // files().
    void SetUp() override {
        HeadlessFixture::SetUp();
        ChangeFolder("Files/");
        OpenLog();
        ChangeFolder(GameFolder());
        // Every present is charged kSlowFrameMs. SecondCallReopensTheDisplay depends on these
        // frames being judged slow.
        CostPerPresent(kSlowFrameMs);
    }

    static constexpr int kSlowFrameMs = 40;

    std::vector<std::string> Log() { return ReadLines(files() / "Debug.txt"); }
    bool Logged(const std::string& line) {
        const std::vector<std::string> log = Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Every mode is given refresh 60, so only size and depth vary between modes.
    static DisplayMode Mode(int w, int h, int depth = 32) { return {w, h, depth, 60}; }
};

TEST_F(DisplaySetupTest, ListsEachUsableSizeOnceAndFindsTheRequestedOne) {
    // The 16-bit and 32-bit copies of 800x600 and 1024x768 must collapse to one entry each, and
    // 1280x1024 must not appear in the list.
    headless::SetDisplayModes({Mode(800, 600, 16), Mode(800, 600, 32), Mode(1024, 768),
                               Mode(1280, 1024), Mode(1366, 768), Mode(1680, 1050),
                               Mode(1920, 1080), Mode(1024, 768, 16)});
    gCore.Settings[Width] = 1366;
    gCore.Settings[Height] = 768;
    BuildDisplayModeList();
    const std::pair<int, int> expected[] = {{800, 600}, {1024, 768}, {1366, 768}, {1680, 1050},
                                            {1920, 1080}};
    ASSERT_EQ(gCore.DisplayModeCount, 5);
    for (int i = 1; i <= gCore.DisplayModeCount; ++i) {
        EXPECT_EQ(gCore.DisplayModeWidths[i], expected[i - 1].first) << i;
        EXPECT_EQ(gCore.DisplayModeHeights[i], expected[i - 1].second) << i;
    }
    // Entries are numbered from 1, so 1366x768, the third listed size, gives ModeIndex 3.
    EXPECT_EQ(gCore.Settings[ModeIndex], 3);
    EXPECT_EQ(gCore.DisplayWidth, 1366);
    EXPECT_EQ(gCore.DisplayHeight, 768);
}

TEST_F(DisplaySetupTest, UnlistedSizeFallsBackToThePreviousDisplay) {
    headless::SetDisplayModes({Mode(800, 600), Mode(1024, 768), Mode(1280, 1024)});
    // No listed entry matches 1280x1024, so ModeIndex keeps its 9 while Width and Height become
    // 800x600.
    gCore.Settings[ModeIndex] = 9;
    gCore.Settings[Width] = 1280;
    gCore.Settings[Height] = 1024;
    BuildDisplayModeList();
    EXPECT_EQ(gCore.DisplayModeCount, 2);
    EXPECT_EQ(gCore.Settings[ModeIndex], 9) << "kept when the request is not listed";
    EXPECT_EQ(gCore.Settings[Width], 800);
    EXPECT_EQ(gCore.Settings[Height], 600);
}

TEST_F(DisplaySetupTest, ManyModesFillTheTableWithoutOverrunningIt) {
    std::vector<DisplayMode> modes;
    // The loop builds 3000 sizes of ratio 4:3 with widths 16, 32, 48 and so on, far more than the
    // table holds.
    for (int w = 16; modes.size() < 3000; w += 16) modes.push_back(Mode(w, w * 3 / 4));
    headless::SetDisplayModes(modes);
    BuildDisplayModeList();
    EXPECT_EQ(gCore.DisplayModeCount, kMaxDisplayModes - 1);
    // Entry kMaxDisplayModes - 1 holds the size whose width is 16 * (kMaxDisplayModes - 1), so
    // modes are kept in input order and the surplus is dropped.
    EXPECT_EQ(gCore.DisplayModeWidths[kMaxDisplayModes - 1], 16 * (kMaxDisplayModes - 1));
}

TEST_F(DisplaySetupTest, ChoosesTheVirtualResolutionFromTheAspect) {
    struct Case { int w, h, widescreen, vw, vh; const char* line; };
    // 16:9 sizes draw at 1600x900 and 16:10 sizes at 1440x900, each with a log line. 4:3 and 5:4
    // sizes draw at 1280x960 with no line.
    const Case cases[] = {
        {1920, 1080, 1, 1600, 900, "\tWidescreen mode!"},
        {1366, 768, 1, 1600, 900, "\tWidescreen mode!"},
        {1680, 1050, 1, 1440, 900, "\tWidescreen mode B (10:16)!"},
        {1024, 768, 0, 1280, 960, nullptr},
        {1280, 1024, 0, 1280, 960, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const size_t logged = Log().size();
        gCore.DisplayWidth = c.w;
        gCore.DisplayHeight = c.h;
        // Widescreen is preset to the opposite answer, so each case shows that the function writes
        // the setting both ways.
        gCore.Settings[Widescreen] = 1 - c.widescreen;
        ChooseVirtualResolution();
        EXPECT_EQ(gCore.Settings[Widescreen], c.widescreen);
        EXPECT_EQ(gCore.VirtualWidth, c.vw);
        EXPECT_EQ(gCore.VirtualHeight, c.vh);
        const std::vector<std::string> log = Log();
        ASSERT_EQ(log.size(), logged + (c.line ? 1 : 0));
        if (c.line) {
            EXPECT_EQ(log.back(), c.line);
        }
    }
}

TEST_F(DisplaySetupTest, OpensTheRequestedSizeAndDrawsInItsVirtualResolution) {
    headless::SetDisplayModes({Mode(800, 600), Mode(1680, 1050)});
    gCore.Settings[Width] = 1680;
    gCore.Settings[Height] = 1050;
    DisplaySetup();
    EXPECT_TRUE(headless::WindowIsOpen());
    EXPECT_EQ(DisplayPixelWidth(), 1680);
    EXPECT_EQ(DisplayPixelHeight(), 1050);
    EXPECT_EQ(gCore.VirtualWidth, 1440);
    headless::SetMouse(1680, 1050);
    // The window's corner must map to the virtual corner, 1440x900, give or take one unit.
    EXPECT_NEAR(VirtualMouseX(), 1440, 1);
    EXPECT_NEAR(VirtualMouseY(), 900, 1);
    EXPECT_TRUE(Logged("\tResolution : 1680x1050,0"));
    EXPECT_TRUE(Logged("\tWidescreen mode B (10:16)!"));
    EXPECT_EQ(Log().back(), "-=-=-=-=-=-=-=-=-=-=-=-=-=-");
}

TEST_F(DisplaySetupTest, CrashMarkerBracketsLoadingAndMovesOffOpenGLOnly) {
    struct Case { int engine, after; const char* line; };
    const Case cases[] = {
        {0, 1, "\tUsing DirectX 9 Driver"},
        {2, 2, "\tUsing DirectX 7 Driver"},
    };
    for (const Case& c : cases) {
        // Tearing down and setting up again gives each case a fresh fixture, a fresh log and no
        // leftover window.
        HeadlessFixture::TearDown();
        SetUp();
        // The crash marker exists before set-up starts, as if a previous run had stopped inside
        // it.
        CloseStream(OpenForWriting(kCrashMarker));
        gCore.Settings[GfxEngine] = c.engine;
        bool markerSeenWhileLoading = false;
        // The callback runs on each present, recording whether the marker file existed while
        // set-up was drawing.
        CostPerPresent(kSlowFrameMs, [&] { markerSeenWhileLoading |= PathKind(kCrashMarker) == 1; });
        DisplaySetup();
        SCOPED_TRACE(c.line);
        // Engine 0 with a leftover marker becomes 1, while engine 2 keeps its setting.
        EXPECT_EQ(gCore.Settings[GfxEngine], c.after);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_TRUE(markerSeenWhileLoading);
        EXPECT_EQ(PathKind(kCrashMarker), 0);
    }
}

TEST_F(DisplaySetupTest, FullScreenTakesTheDeepestModeOrFallsBackToAWindow) {
    struct Case { std::vector<DisplayMode> modes; int depth; bool notice; };
    // At the requested 800x600, the deepest of 16, 24 or 32 bits wins. Only 8 bits at that size
    // gives 0 and posts the notice, with Fullscreen left at 1.
    const Case cases[] = {
        {{Mode(800, 600, 16), Mode(800, 600, 32)}, 32, false},
        {{Mode(800, 600, 16), Mode(800, 600, 24)}, 24, false},
        {{Mode(800, 600, 16), Mode(1024, 768, 32)}, 16, false},
        {{Mode(800, 600, 8), Mode(1024, 768, 32)}, 0, true},
    };
    gCore.DisplayWidth = 800;
    gCore.DisplayHeight = 600;
    for (const Case& c : cases) {
        gOverlay.Notices.clear();
        headless::SetDisplayModes(c.modes);
        gCore.Settings[Fullscreen] = 1;
        EXPECT_EQ(ChooseDisplayDepth(), c.depth);
        EXPECT_EQ(gCore.Settings[Fullscreen], 1);
        const bool posted =
            !gOverlay.Notices.empty() &&
            gOverlay.Notices.back().txt == "Can't set to fullscreen in this resolution.";
        EXPECT_EQ(posted, c.notice) << c.depth;
    }
    gCore.Settings[Fullscreen] = 0;
    // In a window the depth is always 0, whatever modes exist.
    EXPECT_EQ(ChooseDisplayDepth(), 0);
}

TEST_F(DisplaySetupTest, SecondCallReopensTheDisplay) {
    DisplaySetup();
    EXPECT_FALSE(Logged("\tChanged Graphics Mode ingame."));
    // The first engine test judged the twin slow; slow-system frames would keep the second one
    // from seeing that, so it starts from the same settings as the first.
    gCore.Settings[SlowSystem] = 0;
    DisplaySetup();
    EXPECT_TRUE(Logged("\tChanged Graphics Mode ingame."));
    EXPECT_EQ(headless::OpenWindowCount(), 2);
    EXPECT_TRUE(headless::WindowIsOpen());
}

// No window on any back end is no crash of OpenGL: the marker must not move the next start off it.
TEST_F(DisplaySetupTest, DisplayThatWillNotOpenEndsTheRunWithoutAMarker) {
    headless::SetOpenWindowFails(true);
    // A display that fails to open ends the run with status 1. rfind at position 0 below checks
    // that the last log line begins with the failure prefix.
    EXPECT_EQ(ExitStatusOf(DisplaySetup), 1);
    EXPECT_EQ(PathKind(kCrashMarker), 0);
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("\tCould not open the display: ", 0), 0u) << log.back();
}

}  // namespace
