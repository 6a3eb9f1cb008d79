// Start-up: the log file, the audio back-end choice, and Main run on the headless twin from the
// first line of the log to the title screen, ended by a close request.
#include <algorithm>

#include "app/display.h"
#include "app/startup.h"
#include "core/settings_file.h"
#include "frame/overlay.h"
#include "frame/present.h"
#include "headless_fixture.h"

namespace {

class LogFile : public HeadlessFixture {};

TEST_F(LogFile, EachLineReachesTheDiskAtOnceWithCrLf) {
    ChangeFolder("Files/");
    ASSERT_TRUE(OpenLog());
    WriteLog("Loading");
    WriteLog("\tdetail \xE9");
    // Read back while the log is still open: a crash now must not lose these lines.
    std::ifstream in(files() / "Debug.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, "Loading\r\n\tdetail \xE9\r\n");
}

TEST_F(LogFile, AnUncreatableLogIsDroppedQuietly) {
    std::filesystem::create_directory(files() / "Debug.txt");
    ChangeFolder("Files/");
    EXPECT_FALSE(OpenLog());
    WriteLog("nowhere to go");
    EXPECT_FALSE(LogIsOpen());
}

class AudioChoice : public HeadlessFixture {};

TEST_F(AudioChoice, PrefersDirectThenTheFirstOpenALOrFreeName) {
    struct Case { std::vector<std::string> drivers; int lineSeen, indexBefore, expected; };
    const Case cases[] = {
        {{"OpenAL", "FreeOne", "DirectSound"}, 0, 0, 2},
        {{"FreeOne", "OpenAL"}, 0, 0, 0},
        {{"Pulse", "openal soft"}, 0, 0, 1},
        {{"DirectA", "OpenAL", "DirectB", "Free"}, 0, 0, 2},
        {{"Pulse", "ALSA"}, 0, 0, 0},
        {{"Pulse", "ALSA"}, 0, 1, 1},
        {{"OPENA", "FRE", "DIREC"}, 0, 0, 0},
        {{"OpenAL", "DirectSound"}, 1, 0, 0},  // Setup.ini named a driver: no automatic choice
        {{"Pulse"}, 1, 7, 7},                  // an index past the list selects nothing
        {{}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        gCore.AudioDrivers = c.drivers;
        gCore.AudioDriverLineSeen = c.lineSeen;
        gCore.Settings[AudioDriverIndex] = c.indexBefore;
        ChooseAudioDriver();
        EXPECT_EQ(gCore.Settings[AudioDriverIndex], c.expected)
            << (c.drivers.empty() ? "(none)" : c.drivers.front()) << "...";
    }
}

class MainRun : public HeadlessFixture {
protected:
    // Runs Main until its first frame after loading, then asks the window to close. Returns the
    // exit status; titleMillis is the clock at that first frame.
    int RunUntilTitle() {
        const std::string marker = (gameFolder() / kCrashMarker).string();
        CostPerPresent(kSlowFrameMs, [this, marker] {
            if (gCore.DisplayOpened == 1 && PathKind(marker) == 0) {
                if (titleMillis < 0) {
                    titleMillis = Millis();
                    for (const ment& notice : gOverlay.Notices) titleNotices.push_back(notice.txt);
                }
                headless::RequestClose();  // again on the thanks screen, which it ends
            }
        });
        const int status = ExitStatusOf(Main);
        headless::SetPresentHook(nullptr);
        return status;
    }

    std::vector<std::string> Log() { return ReadLines(files() / "Debug.txt"); }

    int titleMillis = -1;
    std::vector<std::string> titleNotices;  // shown on the title's first frame
    // Slow enough to end the engine test early, fast enough to finish loading before the deadline.
    static constexpr int kSlowFrameMs = 20;
};

TEST_F(MainRun, StartsUpToTheTitleScreenWithoutASetupFile) {
    ASSERT_EQ(RunUntilTitle(), 0);
    const std::string rule(28, '-');
    const std::vector<std::string> expected = {
        "Orrinvale's Tallyhall Engine",
        rule,
        "Week #295",
        rule,
        "#295 : Saucer Sway Tug Lines",
        rule,
        "",
        "Loading",
        "Setting Audio Driver",
        "Set Audio Driver",
        "",
        "\tRequested Resolution : 800x600",
        "\tSetup Loaded",
        "",
        "Grabbing Previous Scores",
        "",
        "",
        "-=-=-=-=-=-=-=-=-=-=-=-=-=-",
        "Applying Graphical Settings",
        "\tUsing OpenGL Driver",
        "\tResolution : 800x600,0",
    };
    const std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log[i], expected[i]) << "line " << i + 1;

    const auto finished = std::find(log.begin(), log.end(), "Finished Loading");
    ASSERT_NE(finished, log.end());
    EXPECT_EQ(*(finished - 1), "-=-=-=-=-=-=-=-=-=-=-=-=-=-");
    EXPECT_NE(std::find(finished, log.end(), "Closing Up"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "\tReading Setup File"), log.end());

    // The title screen waits for the loading deadline, however fast loading was.
    ASSERT_GT(titleMillis, 0);
    EXPECT_EQ(gCore.LoadingDeadline, headless::kStartMilliseconds + kLoadingMinimumMs);
    EXPECT_GE(titleMillis, gCore.LoadingDeadline);
    EXPECT_LT(titleMillis, gCore.LoadingDeadline + 1000);

    EXPECT_EQ(headless::WindowTitle(), "#295 : Saucer Sway Tug Lines");
    EXPECT_EQ(gCore.AboutLines[0], "");
    EXPECT_EQ(gCore.AboutLines[1], "A Game by Orrinvale");
    EXPECT_EQ(gCore.AboutLines[14], " ");
    EXPECT_FALSE(gCore.AboutLines[37].empty());
    EXPECT_TRUE(gCore.AboutLines[38].empty());
    EXPECT_EQ(PathKind((gameFolder() / kCrashMarker).string()), 0);
}

TEST_F(MainRun, RunsWithoutALogWhenDebugTxtCannotBeCreated) {
    std::filesystem::create_directory(files() / "Debug.txt");
    EXPECT_EQ(RunUntilTitle(), 0);
    EXPECT_GT(titleMillis, 0);
}

TEST_F(MainRun, CrashMarkerFromTheLastRunMovesOffOpenGLAndTheTitleSaysSo) {
    std::ofstream(gameFolder() / kCrashMarker).close();
    ASSERT_EQ(RunUntilTitle(), 0);
    const std::vector<std::string> log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "\tUsing DirectX 9 Driver"), log.end());
    EXPECT_EQ(gCore.Settings[GfxEngine], 1);
    const auto says = [this](const std::string& part) {
        return std::any_of(titleNotices.begin(), titleNotices.end(), [&](const std::string& t) {
            return t.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(says("DirectX 9") && says("OpenGL")) << "the title does not say what changed";
    EXPECT_TRUE(says("Tab")) << "the title does not say how to change it back";
}

// A start with no display at all (over SSH, say) must not pass for a crash: the next start with a
// display keeps OpenGL and says nothing about a change.
TEST_F(MainRun, StartWithoutADisplayLeavesTheBackEndAsItWas) {
    headless::SetOpenWindowFails(true);
    EXPECT_EQ(ExitStatusOf(Main), 1);
    EXPECT_EQ(PathKind((gameFolder() / kCrashMarker).string()), 0);
    CloseLog();

    headless::Install(root.string());
    ResetProcessState();
    ASSERT_EQ(RunUntilTitle(), 0);
    const std::vector<std::string> log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "\tUsing OpenGL Driver"), log.end());
    EXPECT_EQ(gCore.Settings[GfxEngine], 0);
    EXPECT_TRUE(titleNotices.empty()) << titleNotices.front();
}

}  // namespace
