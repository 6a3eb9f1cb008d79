// The headless twin seen through the platform's own operations: the virtual clock, scripted keys,
// mouse, typed text and joysticks, the present hook, process end and the reset of Install.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/platform.h"

namespace {

// Install runs before and after every test, and the display is closed first. This keeps keys,
// hooks, the clock, the folder and the random state of one test out of the next.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Install(); }
    void TearDown() override {
        CloseDisplay();
        headless::Install();
    }
};

// Reading the clock never moves it, and Sleep with zero or a negative time adds nothing. Only
// Sleep and AdvanceClock move time forward, so frame timing in tests is exactly repeatable.
TEST_F(HeadlessTest, ClockMovesOnlyWhenSleptOrAdvanced) {
    EXPECT_EQ(Milliseconds(), headless::kStartMilliseconds);
    EXPECT_EQ(Milliseconds(), headless::kStartMilliseconds);
    Sleep(250);
    EXPECT_EQ(Milliseconds(), headless::kStartMilliseconds + 250);
    Sleep(0);
    Sleep(-40);
    EXPECT_EQ(Milliseconds(), headless::kStartMilliseconds + 250);
    headless::AdvanceClock(16);
    EXPECT_EQ(Milliseconds(), headless::kStartMilliseconds + 266);
    headless::Install();
    EXPECT_EQ(Milliseconds(), headless::kStartMilliseconds);
}

// KeyHits returns the presses counted since its last call and resets the count. SetKey to true on
// a key already down adds no hit. PressKey adds a hit without leaving the key held, so two presses
// give 2 while KeyIsDown stays false.
TEST_F(HeadlessTest, KeyPressesCountOnceAndHoldingDoesNot) {
    headless::SetKey(kKeyA, true);
    EXPECT_TRUE(KeyIsDown(kKeyA));
    headless::SetKey(kKeyA, true);  // still held: no new press
    EXPECT_EQ(KeyHits(kKeyA), 1);
    EXPECT_EQ(KeyHits(kKeyA), 0);  // hits are taken by the call
    EXPECT_TRUE(KeyIsDown(kKeyA));

    headless::SetKey(kKeyA, false);
    headless::PressKey(kKeyA);
    headless::PressKey(kKeyA);
    EXPECT_FALSE(KeyIsDown(kKeyA));
    EXPECT_EQ(KeyHits(kKeyA), 2);
    EXPECT_EQ(KeyHits(kKeyB), 0);  // other keys untouched

    headless::PressKey(kKeyEscape);
    headless::SetKey(kKeyReturn, true);
    FlushKeyboard();  // forgets presses, not what is held
    EXPECT_EQ(KeyHits(kKeyEscape), 0);
    EXPECT_EQ(KeyHits(kKeyReturn), 0);
    EXPECT_TRUE(KeyIsDown(kKeyReturn));
}

// The generic Alt stays down while either side is held. It never went up between the left and
// right presses, so the whole sequence counts as a single hit. Setting the generic key does not
// move either sided key.
TEST_F(HeadlessTest, SidedModifiersMoveTheGenericKeyAsOnARealKeyboard) {
    headless::SetKey(kKeyLeftAlt, true);
    EXPECT_TRUE(KeyIsDown(kKeyAlt));
    headless::SetKey(kKeyRightAlt, true);
    headless::SetKey(kKeyLeftAlt, false);
    EXPECT_TRUE(KeyIsDown(kKeyAlt));
    headless::SetKey(kKeyRightAlt, false);
    EXPECT_FALSE(KeyIsDown(kKeyAlt));
    EXPECT_EQ(KeyHits(kKeyAlt), 1);
    headless::SetKey(kKeyControl, true);  // the generic key alone, as a test may set it
    EXPECT_TRUE(KeyIsDown(kKeyControl));
    EXPECT_FALSE(KeyIsDown(kKeyLeftControl));
}

// Setting keys 300 and -1 or mouse button 3 does nothing. Reading any key or button outside the
// tables gives no hits and not down, here including key 0 and buttons 0 and 3.
TEST_F(HeadlessTest, NumbersOutsideTheTablesAreSafe) {
    headless::SetKey(300, true);
    headless::SetKey(-1, true);
    headless::SetMouseButton(3, true);
    for (int key : {0, -1, 256, 1000, INT32_MIN}) {
        EXPECT_EQ(KeyHits(key), 0) << key;
        EXPECT_FALSE(KeyIsDown(key)) << key;
    }
    for (int button : {0, 3, -1, 99}) {
        EXPECT_EQ(MouseHits(button), 0) << button;
        EXPECT_FALSE(MouseIsDown(button)) << button;
    }
}

TEST_F(HeadlessTest, MouseButtonsAndPosition) {
    headless::SetMouse(123, 45);
    EXPECT_EQ(MouseX(), 123);
    EXPECT_EQ(MouseY(), 45);
    // Click gives button 2 a hit without holding it, while SetMouseButton both holds button 1 and
    // counts a hit for it.
    headless::Click(2);
    headless::SetMouseButton(1, true);
    EXPECT_TRUE(MouseIsDown(1));
    EXPECT_FALSE(MouseIsDown(2));
    EXPECT_EQ(MouseHits(1), 1);
    EXPECT_EQ(MouseHits(2), 1);
    EXPECT_EQ(MouseHits(2), 0);
}

TEST_F(HeadlessTest, VirtualMouseFollowsTheVirtualResolution) {
    SelectDirect3D7Backend();
    ASSERT_TRUE(OpenDisplay(640, 480, 0, 0));
    // A 640x480 window with a 1280x960 virtual resolution scales each axis by 2, so the mouse at
    // 320,120 reads as 640,240 in virtual units.
    SetVirtualResolution(1280, 960);
    headless::SetMouse(320, 120);
    EXPECT_FLOAT_EQ(VirtualMouseX(), 640.0f);
    EXPECT_FLOAT_EQ(VirtualMouseY(), 240.0f);
}

TEST_F(HeadlessTest, TypedTextComesOutInOrderWithoutTheSeparator) {
    // The '|' is dropped from the queue. 0xe9 comes back as 233 rather than a negative char, and 0
    // marks an empty queue.
    headless::TypeText("H\xe9|!");
    EXPECT_EQ(NextTypedChar(), 'H');
    EXPECT_EQ(NextTypedChar(), 0xe9);  // Latin-1 codes are positive
    EXPECT_EQ(NextTypedChar(), '!');
    EXPECT_EQ(NextTypedChar(), 0);
    headless::TypeText("abc");
    FlushKeyboard();
    EXPECT_EQ(NextTypedChar(), 0);
}

// Typing on a screen that reads no text must not grow the queue for ever; what is kept is the
// oldest, in order, so text entry sees the start of what was typed.
TEST_F(HeadlessTest, TypedTextNobodyReadsIsBounded) {
    // The queue keeps the first kTypedQueueLimit characters and drops the 5000 'b's, so every
    // character read back is 'a' until 0 ends the loop.
    headless::TypeText(std::string(plat::kTypedQueueLimit, 'a') + std::string(5000, 'b'));
    size_t count = 0;
    while (const int c = NextTypedChar()) {
        EXPECT_EQ(c, 'a');
        ++count;
    }
    EXPECT_EQ(count, plat::kTypedQueueLimit);
}

// Reading the close request does not clear it, so every later check still sees it.
TEST_F(HeadlessTest, CloseRequestStaysSet) {
    EXPECT_FALSE(CloseRequested());
    headless::RequestClose();
    EXPECT_TRUE(CloseRequested());
    EXPECT_TRUE(CloseRequested());
}

TEST_F(HeadlessTest, PresentHookSeesEveryFrame) {
    std::vector<int> frames;
    // The hook gets a frame number that starts at 1 and rises with each Present, whatever argument
    // Present is given. A key pressed inside the hook is seen once that Present returns.
    headless::SetPresentHook([&](int frame) {
        frames.push_back(frame);
        if (frame == 2) headless::PressKey(kKeySpace);  // input for the next frame
    });
    Present(0);
    EXPECT_EQ(KeyHits(kKeySpace), 0);
    Present(-1);
    EXPECT_EQ(KeyHits(kKeySpace), 1);
    Present(0);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(headless::PresentCount(), 3);

    // A hook may stop the program under test, or replace itself while it runs.
    headless::SetPresentHook([](int frame) {
        // A hook replaced while it runs takes effect on the next Present, and its exception passes
        // straight out of Present.
        headless::SetPresentHook([](int) { throw std::runtime_error("second"); });
        throw std::runtime_error("first");
    });
    EXPECT_THROW(Present(0), std::runtime_error);
    try {
        Present(0);
        FAIL() << "the replacement hook did not run";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }
}

// EndProcess throws ProcessExit with the status instead of ending the test binary, so a test can
// catch it and check the code.
TEST_F(HeadlessTest, EndProcessThrowsTheStatus) {
    try {
        EndProcess(3);
        FAIL() << "EndProcess returned";
    } catch (const headless::ProcessExit& e) {
        EXPECT_EQ(e.status, 3);
    }
}

TEST_F(HeadlessTest, InstallStartsFromAFreshState) {
    const std::string start = CurrentFolder();
    headless::SetKey(kKeyShift, true);
    headless::PressKey(kKeyA);
    headless::TypeText("x");
    headless::Click(1);
    headless::RequestClose();
    headless::SetPresentHook([](int) { throw std::runtime_error("old hook"); });
    SeedRandom(77);
    ASSERT_TRUE(ChangeFolder(".."));

    // Install clears held keys, presses, typed text, mouse hits, the close flag and the present
    // hook. It restores the start folder, resets the present count and puts the random state back
    // to one fixed value, whatever seed was set before.
    headless::Install();
    EXPECT_FALSE(KeyIsDown(kKeyShift));
    EXPECT_EQ(KeyHits(kKeyA), 0);
    EXPECT_EQ(NextTypedChar(), 0);
    EXPECT_EQ(MouseHits(1), 0);
    EXPECT_FALSE(CloseRequested());
    EXPECT_EQ(RandomState(), 4660);
    EXPECT_EQ(CurrentFolder(), start);
    EXPECT_NO_THROW(Present(0));
    EXPECT_EQ(headless::PresentCount(), 1);
    EXPECT_TRUE(headless::IsInstalled());
}

TEST_F(HeadlessTest, InstallWithARootLaysOutTheGameFolder) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the trailing X's to make a new folder. The expected folder is compared as a
    // canonical path ending in a slash, because CurrentFolder reports a resolved absolute path.
    std::string pattern = (fs::temp_directory_path() / "crockery-headless-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string start = CurrentFolder();
    headless::Install(pattern);
    EXPECT_EQ(CurrentFolder(), fs::canonical(pattern).string() + "/");
    // Install with a root creates the Files/Common and Files/295 subfolders under that root. A
    // later plain Install returns to the start folder before the temporary tree is removed.
    EXPECT_EQ(PathKind("Files/Common"), 2);
    EXPECT_EQ(PathKind("Files/295"), 2);
    EXPECT_TRUE(ChangeFolder("Files/"));
    headless::Install();
    EXPECT_EQ(CurrentFolder(), start);
    fs::remove_all(pattern);
}

TEST_F(HeadlessTest, DisplayModesAndWindow) {
    // The default mode list has at least eight modes, each of the listed sizes at 32-bit depth.
    // SetDisplayModes replaces the whole list, and asking for a mode past its end gives one with
    // zero width.
    EXPECT_GE(CountDisplayModes(), 8);
    for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024},
                        {1366, 768}, {1680, 1050}, {1920, 1080}})
        EXPECT_TRUE(DisplayModeExists(w, h, 32, 0)) << w << "x" << h;

    headless::SetDisplayModes({{1024, 768, 16, 75}});
    EXPECT_EQ(CountDisplayModes(), 1);
    EXPECT_EQ(GetDisplayMode(0).depth, 16);
    EXPECT_EQ(GetDisplayMode(1).width, 0);
    EXPECT_FALSE(DisplayModeExists(1024, 768, 32, 0));

    // With opening set to fail, OpenDisplay returns false, sets LastPlatformError and leaves no
    // window. The open count afterwards is 1.
    headless::SetOpenWindowFails(true);
    SelectDirect3D7Backend();
    EXPECT_FALSE(OpenDisplay(800, 600, 0, 0));
    EXPECT_FALSE(LastPlatformError().empty());
    EXPECT_FALSE(headless::WindowIsOpen());
    headless::SetOpenWindowFails(false);
    EXPECT_TRUE(OpenDisplay(800, 600, 32, 0));
    EXPECT_TRUE(headless::WindowIsOpen());
    EXPECT_EQ(headless::OpenWindowCount(), 1);
    CloseDisplay();
    EXPECT_FALSE(headless::WindowIsOpen());

    // The title is kept as given, byte for byte, including the Latin-1 byte.
    SetApplicationTitle("Caf\xe9");
    EXPECT_EQ(headless::WindowTitle(), "Caf\xe9");

    HidePointer();
    EXPECT_FALSE(headless::PointerVisible());
    ShowPointer();
    EXPECT_TRUE(headless::PointerVisible());
}

TEST_F(HeadlessTest, DateAndTimeAreScripted) {
    // Date and time text are fixed strings until SetDateTime replaces them, so screens that print
    // them look the same on every run.
    EXPECT_EQ(CurrentDateText(), "09 Dec 2025");
    EXPECT_EQ(CurrentTimeText(), "14:30:05");
    headless::SetDateTime("01 Jan 2030", "00:00:59");
    EXPECT_EQ(CurrentDateText(), "01 Jan 2030");
    EXPECT_EQ(CurrentTimeText(), "00:00:59");
}

TEST_F(HeadlessTest, JoysticksReadAsScriptedAndOtherPortsAsNothing) {
    plat::JoystickReading pad;
    pad.name = "Test Pad";
    pad.buttonMask = 0xFFF;
    pad.buttons = (1u << 0) | (1u << 11);
    pad.axis[kAxisX] = -1.0f;
    pad.axis[kAxisV] = 0.5f;
    pad.axis[kAxisHat] = 0.25f;
    // JoystickButtonDown takes the button first and the port second. Bits 0 and 11 of buttons are
    // set, so only those buttons read as down. The default-constructed second reading gives -1 for
    // the hat axis, the same as an unused port, while its other axes read 0.
    headless::SetJoysticks({pad, plat::JoystickReading{}});

    EXPECT_EQ(JoystickCount(), 2);
    EXPECT_EQ(JoystickName(0), "Test Pad");
    EXPECT_EQ(JoystickButtonMask(0), 0xFFFu);
    EXPECT_TRUE(JoystickButtonDown(0, 0));
    EXPECT_FALSE(JoystickButtonDown(1, 0));
    EXPECT_TRUE(JoystickButtonDown(11, 0));
    EXPECT_FLOAT_EQ(JoystickAxis(0, kAxisX), -1.0f);
    EXPECT_FLOAT_EQ(JoystickAxis(0, kAxisV), 0.5f);
    EXPECT_FLOAT_EQ(JoystickAxis(0, kAxisHat), 0.25f);
    EXPECT_FLOAT_EQ(JoystickAxis(1, kAxisHat), -1.0f);

    // Ports outside the list, including -1, read as an empty name, mask 0, no buttons, 0 on the
    // axes and -1 on the hat. Button and axis numbers outside their ranges read as up and as 0.
    for (int port : {2, 3, -1}) {
        EXPECT_EQ(JoystickName(port), "") << port;
        EXPECT_EQ(JoystickButtonMask(port), 0u) << port;
        EXPECT_FALSE(JoystickButtonDown(0, port)) << port;
        EXPECT_FLOAT_EQ(JoystickAxis(port, kAxisY), 0.0f) << port;
        EXPECT_FLOAT_EQ(JoystickAxis(port, kAxisHat), -1.0f) << port;
    }
    for (int button : {-1, 32, 1000}) EXPECT_FALSE(JoystickButtonDown(button, 0)) << button;
    for (int axis : {-1, 7, 100}) EXPECT_FLOAT_EQ(JoystickAxis(0, axis), 0.0f) << axis;

    // Unplugged between frames: the port count drops and the old port reads as nothing.
    headless::SetJoysticks({});
    EXPECT_EQ(JoystickCount(), 0);
    EXPECT_FALSE(JoystickButtonDown(0, 0));
}

}  // namespace
