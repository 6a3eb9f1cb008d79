// One smoke test of the real executable on a virtual X server: it starts, opens its window with its
// icon, keeps the sound libraries off the terminal, closes on Alt+F4 (and a key on the thanks
// screen), and leaves its log behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "process_helpers.h"

namespace {

namespace fs = std::filesystem;
using testproc::OnPath;
using testproc::ReadFile;
using testproc::Spawn;
using testproc::Stop;
using testproc::WaitForExit;

TEST(SmokeXvfb, GameStartsShowsItsWindowAndClosesPolitely) {
#ifndef CD_GAME_DIR
    GTEST_SKIP() << "no game folder configured";
#else
    const fs::path built = CD_GAME_DIR;
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool not installed";
    if (!fs::exists(built / "crockery-drift")) GTEST_SKIP() << "game not built";
    const fs::path game = fs::temp_directory_path() / ("crockery-smoke-" + std::to_string(getpid()));
    fs::remove_all(game);
    fs::copy(built, game, fs::copy_options::recursive);
    const fs::path log = game / "Files" / "Debug.txt";

    int number = -1;
    const pid_t server = testproc::StartFreeXvfb(91, number, game / "xvfb.txt");
    ASSERT_GT(server, 0) << ReadFile(game / "xvfb.txt");
    const std::string display = ":" + std::to_string(number);

    const pid_t program =
        Spawn({(game / "crockery-drift").string()}, game, {{"DISPLAY", display}}, game / "output.txt");
    std::string window;
    EXPECT_TRUE(testproc::WaitForGameWindow(program, display, log, 30, &window))
        << "the window never appeared";
    // The taskbar and the window switcher show the menu entry's icon.
    if (!window.empty() && OnPath("xprop")) {
        const std::string icon =
            testproc::Capture("DISPLAY=" + display + " xprop -id " + window + " _NET_WM_ICON");
        EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos) << icon.substr(0, 200);
    }
    const int status = testproc::CloseGamePolitely(program, display);
    Stop(server);
    const std::string output = ReadFile(game / "output.txt");
    EXPECT_EQ(status, 0) << output;
    // Whether or not this machine has a sound device, the sound libraries keep quiet.
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
    EXPECT_EQ(output.find("AL lib"), std::string::npos) << output;

    const std::string text = ReadFile(log);
    EXPECT_EQ(text.rfind("Orrinvale's Tallyhall Engine\r\n----------------------------\r\n"
                         "Week #295\r\n----------------------------\r\n"
                         "#295 : Saucer Sway Tug Lines\r\n", 0), 0u)
        << text.substr(0, 200);
    EXPECT_NE(text.find("Finished Loading\r\n"), std::string::npos);
    EXPECT_NE(text.find("Closing Up\r\n"), std::string::npos);
    EXPECT_EQ(fs::exists(game / "Files" / "295" / "crash.dat"), false);
    fs::remove_all(game);
#endif
}

}  // namespace
