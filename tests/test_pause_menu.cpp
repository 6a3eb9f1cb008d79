// The pause menu played frame by frame on the headless twin: navigation with latches, the frame
// with nothing highlighted, Escape confirming, and the result reaching FramePresent's caller.
#include <functional>
#include <string>
#include <vector>

#include "core/assets.h"
#include "frame/draw.h"
#include "frame/pause.h"
#include "frame/present.h"
#include "headless_fixture.h"
#include "input/controls.h"

namespace {

constexpr int kJoystickButton0 = 330;  // port 0, button 0

struct Abort {};  // thrown by the present hook when a script runs away

class PauseMenuTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        OpenPixelDisplay(kSize, kSize * 3 / 4);
        ChangeFolder("Files/Common/");
        gAssets.Fonts[kFontMenu] = LoadFont("SVBasicManual.ttf", 16, kFontSmooth);
        ChangeFolder("../295/");
        gFrame.LastFrameEnd = Millis();
    }
    void TearDown() override {
        headless::SetPresentHook(nullptr);
        HeadlessFixture::TearDown();
    }

    // Which item the frame just presented highlights: 'C', 'Q', or '-' for neither. The items
    // are drawn in yellow (no other yellow is on screen); "Continue" lies above "Quit".
    static char Highlighted() {
        const int height = kSize * 3 / 4;
        const int firstItem = height * 3 / 8 + 60, secondItem = firstItem + 60;
        const Pixels screen = GrabScreenPixels(0, 0, kSize, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint32_t p = ReadPixelArgb(screen, x, y);
                if (Red(p) > 200 && Green(p) > 200 && Blue(p) < 80)
                    return y < secondItem && y >= firstItem - 4 ? 'C' : y >= secondItem ? 'Q' : '?';
            }
        return '-';
    }

    static void Hold(const std::string& keys, bool down) {
        for (char k : keys) {
            switch (k) {
                case 'U': headless::SetKey(kKeyUp, down); break;
                case 'D': headless::SetKey(kKeyDown, down); break;
                case 'S': headless::SetKey(kKeySpace, down); break;
                case 'Z': headless::SetKey(kKeyZ, down); break;
                case 'J': {
                    plat::JoystickReading pad;
                    pad.buttonMask = 0xF;
                    pad.buttons = down ? 1u : 0u;
                    headless::SetJoysticks({pad});
                    break;
                }
                default: break;
            }
        }
    }

    static constexpr int kSize = 320;
};

// frames[n] is what is held during menu frame n + 1; Escape is pressed right after the frame
// escapeAfter. highlights has one letter per presented menu frame.
struct Script {
    const char* name;
    std::vector<std::string> frames;
    int escapeAfter;
    const char* highlights;
    GameEnd result;
};

TEST_F(PauseMenuTest, NavigatesOneStepPerPressAndConfirms) {
    if (gAssets.Fonts[kFontMenu] == 0) GTEST_SKIP() << "no font file to draw the items with";
    // Player 2's second action button is a joystick button here, to show every player counts.
    plat::JoystickReading pad;
    pad.buttonMask = 0xF;
    headless::SetJoysticks({pad});
    ProbeJoysticks();
    SetDefaultBindings();
    gCore.Bindings[20 + kControlAction2] = kJoystickButton0;

    const Script scripts[] = {
        {"Space confirms Continue", {"", "S"}, 0, "CC", GameEnd::kContinue},
        {"Space held at opening waits for a new press", {"S", "S", "", "S"}, 0, "CCCC",
         GameEnd::kContinue},
        {"Up from Continue highlights Quit at once", {"", "U", "", "S"}, 0, "CQQQ", GameEnd::kQuit},
        {"Down held at opening waits, then a held Down steps once",
         {"D", "", "D", "D", "D", "", "Z"}, 0, "CCQQQQQ", GameEnd::kQuit},
        {"Down from Quit shows one frame with nothing highlighted",
         {"", "D", "", "D", "", "DS", "", "S"}, 0, "CQQ-CQQQ", GameEnd::kQuit},
        {"a joystick button of player 2 confirms", {"U", "", "J"}, 0, "CCC", GameEnd::kContinue},
        {"Escape confirms Quit", {"", "U", ""}, 3, "CQQ", GameEnd::kQuit},
        {"Escape confirms Continue", {"", ""}, 2, "CC", GameEnd::kContinue},
        {"Escape on the frame with nothing highlighted continues", {"", "U", "", "D"}, 4, "CQQ-",
         GameEnd::kContinue},
    };
    for (const Script& s : scripts) {
        std::string seen;
        headless::SetPresentHook([&](int) {
            seen += Highlighted();
            const size_t frame = seen.size();
            if (frame > s.frames.size() + 3) throw Abort{};
            Hold("UDSZJ", false);
            if (frame == size_t(s.escapeAfter))
                headless::SetKey(kKeyEscape, true);
            else if (frame < s.frames.size())
                Hold(s.frames[frame], true);
        });
        ClearScreen();  // the menu freezes what is on screen: not the previous script's menu
        Hold(s.frames.front(), true);
        gFrame.PauseState = 2;
        GameEnd result = GameEnd::kNone;
        try {
            result = PauseMenu();
        } catch (const Abort&) {
        }
        EXPECT_EQ(result, s.result) << s.name;
        EXPECT_EQ(seen, s.highlights) << s.name;
        headless::SetKey(kKeyEscape, false);
        Hold("UDSZJ", false);
    }
}

TEST_F(PauseMenuTest, QuitReachesTheCallerOfFramePresent) {
    // The game frame the menu freezes: solid red.
    SetDrawColor(255, 0, 0);
    DrawFilledRect(0, 0, kSize, kSize);
    gFrame.PauseState = 1;
    headless::SetKey(kKeyEscape, true);
    const int opened = Millis();
    int menuFrames = 0;
    int redPixels = 0;
    int firstMenuFrameAt = 0, lastMenuFrameAt = 0;
    headless::SetPresentHook([&](int) {
        if (gFrame.PauseState != 2) return;
        lastMenuFrameAt = Millis();
        if (++menuFrames == 1) {
            firstMenuFrameAt = Millis();
            for (uint32_t p : GrabScreenPixels(0, 0, kSize, kSize * 3 / 4).argb)
                redPixels += Red(p) > 150 && Green(p) < 100;
            headless::SetKey(kKeyEscape, false);
            headless::SetKey(kKeyUp, true);
        }
        if (menuFrames == 2) headless::SetKey(kKeyUp, false);
        if (menuFrames == 3) headless::SetKey(kKeySpace, true);
        if (menuFrames > 10) throw Abort{};
    });

    EXPECT_EQ(FramePresent(0), GameEnd::kQuit);
    EXPECT_EQ(gFrame.PauseState, 1);
    EXPECT_EQ(menuFrames, 4);
    // Escape was never let go before the menu: it showed after the bounded wait.
    EXPECT_GE(firstMenuFrameAt - opened, kPauseReleasePasses * kPauseReleasePassMs);
    EXPECT_GT(redPixels, kSize * kSize * 3 / 8) << "the frozen frame is drawn behind the menu";
    // The scatter's fixed seed does not leak into the game: the generator restarts from the clock
    // as it read when the menu closed.
    EXPECT_EQ(RandomState(), lastMenuFrameAt);
}

// Escape held past the release wait, alone or with an input that would choose: the menu opens and
// stays open, and only a new press acts.
TEST_F(PauseMenuTest, EscapeHeldPastTheReleaseWaitLeavesTheMenuOpen) {
    SetDefaultBindings();
    constexpr int kReleasedIn = 5, kPressedIn = 7;  // menu frames
    for (const char* alsoHeld : {"", "S", "Z"}) {
        gFrame.PauseState = 1;
        headless::SetKey(kKeyEscape, true);
        Hold(alsoHeld, true);
        int menuFrames = 0;
        headless::SetPresentHook([&](int) {
            if (gFrame.PauseState != 2) return;
            ++menuFrames;
            if (menuFrames == kReleasedIn) {
                headless::SetKey(kKeyEscape, false);
                Hold(alsoHeld, false);
            }
            if (menuFrames == kPressedIn) headless::SetKey(kKeyEscape, true);
            if (menuFrames > 2 * kPressedIn) throw Abort{};
        });
        GameEnd result = GameEnd::kNone;
        try {
            result = FramePresent(0);
        } catch (const Abort&) {
        }
        EXPECT_EQ(result, GameEnd::kContinue) << "held with Escape: " << alsoHeld;
        EXPECT_EQ(menuFrames, kPressedIn) << "held with Escape: " << alsoHeld;
        headless::SetKey(kKeyEscape, false);
    }
}

// A game whose window is hidden or minimised waits in the pause menu, opened once. The frame that
// opens it is still drawn, so the menu freezes the game's picture; the menu draws nothing while
// hidden and behaves as ever once the window is back.
TEST_F(PauseMenuTest, HiddenGameWindowOpensTheMenuOnceWithTheGamesPicture) {
    const auto gameFrame = [] {
        ResetDrawState();
        SetDrawColor(255, 0, 0);
        DrawFilledRect(0, 0, kSize, kSize);
        return FramePresent(0);
    };
    gFrame.PauseState = 1;
    EXPECT_EQ(gameFrame(), GameEnd::kNone);
    headless::SetWindowShown(false);
    EXPECT_EQ(gameFrame(), GameEnd::kNone);

    int menuFrames = 0, presentedWhileHidden = -1, redPixels = 0, shownAtFirst = 0;
    headless::SetPresentHook([&](int) {
        if (gFrame.PauseState != 2) return;
        ++menuFrames;
        if (menuFrames == 1) shownAtFirst = headless::ShownPresentCount();
        if (menuFrames == 30) {
            presentedWhileHidden = headless::ShownPresentCount() - shownAtFirst;
            headless::SetWindowShown(true);
        }
        if (menuFrames == 32) {
            for (uint32_t p : GrabScreenPixels(0, 0, kSize, kSize * 3 / 4).argb)
                redPixels += Red(p) > 150 && Green(p) < 100;
            headless::SetKey(kKeySpace, true);  // Continue
        }
        if (menuFrames > 40) throw Abort{};
    });
    EXPECT_EQ(gameFrame(), GameEnd::kContinue);
    headless::SetKey(kKeySpace, false);
    EXPECT_EQ(menuFrames, 33);  // Space is read on the frame after it went down
    EXPECT_EQ(presentedWhileHidden, 0);
    EXPECT_GT(redPixels, kSize * kSize * 3 / 8) << "the frozen game frame is not behind the menu";

    menuFrames = 0;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gameFrame(), GameEnd::kNone) << "opened again without a new hiding";
    EXPECT_EQ(menuFrames, 0);
}

}  // namespace
