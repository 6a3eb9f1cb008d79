// Setup.ini: the loose reader's line rules, any bytes at all, the writer's fixed layout, the
// write-read round trip and where the file lands.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/log.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "input/controls.h"
#include "platform/files_internal.h"
#include "platform/headless/headless.h"

namespace fs = std::filesystem;

namespace {

// Ends every line, the last included, with CR LF, so {"a", "b"} gives "a\r\nb\r\n", the writer's
// exact layout.
std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Reads the whole file in binary mode so CR bytes and zero bytes come back untouched.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes by length rather than as a C string, so zero bytes inside the test data reach the file;
// trunc replaces any earlier file.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A snapshot of everything the settings file may touch.
struct SetupState {
    int settings[100] = {};
    int bindings[kBindingCount] = {};
    int audioLineSeen = 0;

    static SetupState Current() {
        SetupState s;
        std::copy(std::begin(gCore.Settings), std::end(gCore.Settings), s.settings);
        std::copy(std::begin(gCore.Bindings), std::end(gCore.Bindings), s.bindings);
        s.audioLineSeen = gCore.AudioDriverLineSeen;
        return s;
    }
    // Tests call this on the defaults before each case so that one case's values do not leak into
    // the next.
    void Restore() const {
        std::copy(std::begin(settings), std::end(settings), gCore.Settings);
        std::copy(std::begin(bindings), std::end(bindings), gCore.Bindings);
        gCore.AudioDriverLineSeen = audioLineSeen;
    }
    // The defaulted == compares every slot of both arrays and the audio flag, so a change to any
    // field the case did not expect fails it.
    bool operator==(const SetupState&) const = default;
};

// A started program's state: Files/ holds the log, the current folder is Files/, as when start-up
// reads the settings.
class SetupFile : public ::testing::Test {
protected:
    // canonical resolves links in the temp path, since CurrentFolder() is later compared with
    // paths built from root. Files/ is entered before OpenLog so that Debug.txt lands there, and
    // the snapshot is taken after the driver names are set.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "setup-file-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = fs::canonical(pattern).string();
        headless::Install(root);
        ResetProcessState();
        gCore.AudioDrivers = {"DirectSound", "OpenAL"};
        ASSERT_TRUE(ChangeFolder("Files/"));
        OpenLog();
        defaults = SetupState::Current();
    }
    // The write fault is cleared here too, so a test that stops before clearing it does not pass
    // it on; the log is closed before its folder is removed.
    void TearDown() override {
        CloseLog();
        plat::SetFileWriteFault(-1);
        headless::Install();
        fs::remove_all(root);
    }

    std::string InFiles(const std::string& name) const { return root + "/Files/" + name; }
    std::string GameFolderPath() const { return root + "/Files/" + GameFolder(); }
    void PutSetup(const std::string& bytes) { WriteBytes(InFiles("Setup.ini"), bytes); }
    std::string WrittenSetup() const { return ReadBytes(InFiles("Setup.ini")); }
    // Splits the log on CR LF; any text after the last CR LF is not returned, so "a\r\nb" gives
    // only "a".
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::string text = ReadBytes(InFiles("Debug.txt"));
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    // Writes from the game folder, as the running program does.
    void WriteFromGameFolder() {
        // The check after the write holds WriteSetup to returning to the folder it started in.
        ASSERT_TRUE(ChangeFolder(GameFolderPath()));
        WriteSetup();
        EXPECT_EQ(CurrentFolder(), GameFolderPath());
    }

    std::string root;
    SetupState defaults;
};

// Expected state: the defaults with one slot changed.
struct LineCase {
    const char* line;
    char table;  // 'S' Settings, 'B' Bindings, 0 nothing changes
    int slot;
    int value;
};

// Keys match without regard to case or outer spaces, and "GFXENGINE" matches where a doubled inner
// space does not. Values read as absolute numbers, so -1024 gives 1024, and a "$" prefix reads
// hex, so $400 gives 1024 and -$10 gives 16. Digits stop at the first non-digit, and overflow
// saturates to INT_MAX. ESS sets 1 whatever its value. "Key=i,c" sets binding i to c and a lone
// number sets binding i to i. An index above 99, after its sign is dropped, is ignored.
const LineCase kLineCases[] = {
    {"fullscreen=on", 'S', Fullscreen, 1},
    {"  FullScreen = TRUE  ", 'S', Fullscreen, 1},
    {"Fullscreen = Yes", 0, 0, 0},
    {"Fullscreen = False", 0, 0, 0},
    {"GFXENGINE=dx7", 'S', GfxEngine, 2},
    {"GFX Engine = DX9", 'S', GfxEngine, 1},
    {"GFX Engine = OpenGL", 0, 0, 0},
    {"GFX  Engine = DX9", 0, 0, 0},
    {"ESS=0", 'S', SlowSystem, 1},
    {"ess", 'S', SlowSystem, 1},
    {"Width=-1024", 'S', Width, 1024},
    {"height = 720px", 'S', Height, 720},
    {"Width=$400", 'S', Width, 1024},
    {"Width=-2147483648", 'S', Width, INT_MAX},
    {"Width=99999999999", 'S', Width, INT_MAX},
    {"Width", 'S', Width, 0},  // no "=": key and value are both "Width", which reads as 0
    {"Master = 300", 'S', MasterVolume, 300},
    {"SOUND=7", 'S', SoundVolume, 7},
    {"Music=-$10", 'S', MusicVolume, 16},
    {"Key=5,39", 'B', 5, 39},
    {"Key=5", 'B', 5, 5},
    {"key = 7 , 301", 'B', 7, 301},
    {"Key=-7,41", 'B', 7, 41},
    {"Key=20,-300", 'B', 20, 300},
    {"Key=99,549", 'B', 99, 549},
    {"Key=0,87", 'B', 0, 87},
    {"Key=,87", 0, 0, 0},   // an index without digits never rebinds Up
    {"Key=up,87", 0, 0, 0},
    {"Key=", 0, 0, 0},
    {"Key=100,50", 0, 0, 0},
    {"Key=2147483648,50", 0, 0, 0},
    {"Key=-2147483648,50", 0, 0, 0},
    {"[Graphics]", 0, 0, 0},
    {"; Width=1024", 0, 0, 0},
    {"Width==640", 'S', Width, 0},  // field 2 of "Width==640" is empty
    {"", 0, 0, 0},
};

// Every case starts from the defaults and loads a one-line file, and the whole state is compared,
// so a line that also touched another slot would fail.
TEST_F(SetupFile, EachLineSetsOnlyItsOwnField) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.line);
        defaults.Restore();
        PutSetup(std::string(c.line) + "\r\n");
        LoadSetup();
        SetupState expected = defaults;
        if (c.table == 'S') expected.settings[c.slot] = c.value;
        if (c.table == 'B') expected.bindings[c.slot] = c.value;
        EXPECT_TRUE(SetupState::Current() == expected);
    }
}

// Only switches are logged, in file order after the opening line; Width and values that match
// nothing add no line.
TEST_F(SetupFile, LogsWhatItSwitchesOn) {
    PutSetup("Fullscreen=on\nGFX Engine=DX9\nGfxEngine=dx7\nESS=whatever\nWidth=1024\n"
             "Fullscreen = Yes\nGFX Engine = OpenGL\n");
    LoadSetup();
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "\tReading Setup File", "\tSetting to Fullscreen", "\tDirectX 9 Mode",
                              "\tDirectX 7 Mode", "\tAssuming Emergency Slow System values."}));
}

// With no file, LoadSetup clears AudioDriverLineSeen and writes not even the opening log line.
TEST_F(SetupFile, MissingFileLeavesDefaultsAndLogsNothing) {
    gCore.AudioDriverLineSeen = 1;
    LoadSetup();
    EXPECT_EQ(gCore.AudioDriverLineSeen, 0);
    SetupState expected = defaults;
    expected.audioLineSeen = 0;
    EXPECT_TRUE(SetupState::Current() == expected);
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(SetupFile, AudioDriverLineMatchesNamesExactlyAndAlwaysCountsAsSeen) {
    struct DriverCase {
        std::vector<std::string> drivers;
        const char* file;
        int startIndex;
        int index;
        int seen;
    };
    // A name must match exactly after trimming, so "openal" keeps the old index, as does an
    // unknown or empty name. Among duplicates the later match wins, giving index 2. Any
    // uncommented AudioDriver line sets the seen flag, even with no drivers listed.
    const DriverCase kCases[] = {
        {{"DirectSound", "OpenAL"}, "AudioDriver = OpenAL", 0, 1, 1},
        {{"DirectSound", "OpenAL"}, "audiodriver=OpenAL ", 0, 1, 1},
        {{"DirectSound", "OpenAL"}, "AudioDriver = openal", 0, 0, 1},
        {{"DirectSound", "OpenAL"}, "AudioDriver = Nothing", 1, 1, 1},
        {{"DirectSound", "OpenAL"}, "AudioDriver =", 0, 0, 1},
        {{"A", "B", "A"}, "AudioDriver = A", 1, 2, 1},
        {{}, "AudioDriver = OpenAL", 0, 0, 1},
        {{"DirectSound", "OpenAL"}, "; AudioDriver = OpenAL", 0, 0, 0},
        {{"DirectSound", "OpenAL"}, "Width=640", 0, 0, 0},
    };
    for (const DriverCase& c : kCases) {
        SCOPED_TRACE(c.file);
        // The seen flag is not reset between cases, and the last two expect 0 after earlier ones
        // set 1, so LoadSetup clears it itself.
        gCore.AudioDrivers = c.drivers;
        gCore.Settings[AudioDriverIndex] = c.startIndex;
        PutSetup(c.file);
        LoadSetup();
        EXPECT_EQ(gCore.Settings[AudioDriverIndex], c.index);
        EXPECT_EQ(gCore.AudioDriverLineSeen, c.seen);
    }
}

TEST_F(SetupFile, LinesEndAtLineFeedOrZeroByteWithCarriageReturnsDropped) {
    struct EndingCase {
        std::string bytes;
        int width;
        int height;
    };
    // A ten-mebibyte line: the reader must get past it to the Width line that follows, and as a
    // value with no digits it reads as 0.
    const std::string big(10 * 1024 * 1024, 'x');
    // LF or a zero byte ends a line and CR bytes are dropped wherever they are, so "Wid\rth=6\r40"
    // reads as Width=640. The values 800 and 600 are the defaults, left by lines that say nothing.
    const EndingCase kCases[] = {
        {"Width=640", 640, 600},
        {"Width=640\r\nHeight=480\r\n", 640, 480},
        {"Width=640\nHeight=480", 640, 480},
        {"Wid\rth=6\r40\r\r\n", 640, 600},
        {std::string("Width=640\0Height=480", 20), 640, 480},
        {std::string("\0\0\0Height=480\0", 14), 800, 480},
        {"", 800, 600},
        {"\n\n\n", 800, 600},
        {big + "\nWidth=640", 640, 600},
        {"Width=" + big, 0, 600},
        {"Height=" + std::string(1024 * 1024, '7'), 800, INT_MAX},
    };
    for (const EndingCase& c : kCases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        defaults.Restore();
        PutSetup(c.bytes);
        LoadSetup();
        EXPECT_EQ(gCore.Settings[Width], c.width);
        EXPECT_EQ(gCore.Settings[Height], c.height);
    }
}

// Junk is read by the same rules; whatever it set, the next write puts it back in the fixed layout
// and a fresh start reads the same values from it.
TEST_F(SetupFile, BinaryJunkReadsWithoutHarmAndRewritesCleanly) {
    // The junk is every byte value 16 times over, then a mebibyte of top bytes from a fixed-seed
    // linear congruential generator, so every run reads the same bytes.
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>(i & 255);
    uint32_t state = 12345;
    for (int i = 0; i < 1 << 20; ++i) {
        state = state * 1664525u + 1013904223u;
        junk += static_cast<char>(state >> 24);
    }
    // The leading LF ends whatever junk line is open, so these two lines are read on their own.
    junk += "\nKey=12,45\nWidth=1111";
    PutSetup(junk);
    LoadSetup();
    EXPECT_EQ(gCore.Bindings[12], 45);
    EXPECT_EQ(gCore.Settings[Width], 1111);
    SetupState afterJunk = SetupState::Current();

    WriteFromGameFolder();
    const std::string written = WrittenSetup();
    EXPECT_EQ(written.rfind("[Graphics]\r\n", 0), 0u);
    EXPECT_NE(written.find("\r\n\r\n[Audio]\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\n\r\n[Controls]\r\n"), std::string::npos);

    // Back in Files/, where the file was written, with the defaults restored so that only the file
    // supplies values.
    ASSERT_TRUE(ChangeFolder(".."));
    defaults.Restore();
    LoadSetup();
    // The written file holds an AudioDriver line, so the reread state has the seen flag set.
    afterJunk.audioLineSeen = 1;
    EXPECT_TRUE(SetupState::Current() == afterJunk);
}

// With the defaults, Fullscreen and GFX Engine are both written out and no ESS line appears. The
// chosen driver is followed by one commented line for each listed driver, and only the set
// bindings get a Key line.
TEST_F(SetupFile, WritesTheDefaultsInTheFixedLayout) {
    WriteFromGameFolder();
    EXPECT_EQ(WrittenSetup(), Crlf({"[Graphics]",
                                    "Fullscreen = False",
                                    "GFX Engine = OpenGL",
                                    "Width=800",
                                    "Height=600",
                                    "",
                                    "[Audio]",
                                    "Master = 50",
                                    "Sound = 50",
                                    "Music = 50",
                                    "AudioDriver = DirectSound",
                                    "; AudioDriver = DirectSound",
                                    "; AudioDriver = OpenAL",
                                    "",
                                    "[Controls]",
                                    "Key=0,38",
                                    "Key=3,37",
                                    "Key=5,39",
                                    "Key=8,40",
                                    "Key=10,90",
                                    "Key=11,88",
                                    "Key=12,67",
                                    "Key=13,86"}));
}

// Zero and negative bindings and index 100 get no line, and ESS is written as 1 together with its
// remark.
TEST_F(SetupFile, WritesOtherValuesAndLeavesOutWhatHasNoLine) {
    gCore.Settings[Fullscreen] = 1;
    gCore.Settings[GfxEngine] = 2;
    gCore.Settings[Width] = 1920;
    gCore.Settings[Height] = 1080;
    gCore.Settings[SlowSystem] = 1;
    gCore.Settings[MasterVolume] = 0;
    gCore.Settings[SoundVolume] = 100;
    gCore.Settings[MusicVolume] = 7;
    gCore.Settings[AudioDriverIndex] = 1;
    std::fill(std::begin(gCore.Bindings), std::end(gCore.Bindings), 0);
    gCore.Bindings[20] = 300;
    gCore.Bindings[99] = 549;
    gCore.Bindings[100] = 77;  // never stored
    gCore.Bindings[50] = -5;   // only positive codes are stored
    WriteFromGameFolder();
    EXPECT_EQ(WrittenSetup(),
              Crlf({"[Graphics]", "Fullscreen = True", "GFX Engine = DX7", "Width=1920",
                    "Height=1080",
                    "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  "
                    "Awww..",
                    "", "[Audio]", "Master = 0", "Sound = 100", "Music = 7", "AudioDriver = OpenAL",
                    "; AudioDriver = DirectSound", "; AudioDriver = OpenAL", "", "[Controls]",
                    "Key=20,300", "Key=99,549"}));

    // Values with no line of their own: Fullscreen 2 writes no Fullscreen line, SlowSystem 2
    // writes no ESS line, and driver index 5, past the one listed driver, writes no AudioDriver
    // line. The commented driver list is still written.
    gCore.Settings[Fullscreen] = 2;
    gCore.Settings[GfxEngine] = 1;
    gCore.Settings[SlowSystem] = 2;
    gCore.Settings[AudioDriverIndex] = 5;  // no such driver: no line rather than an empty name
    gCore.AudioDrivers = {"OpenAL"};
    WriteFromGameFolder();
    EXPECT_EQ(WrittenSetup(),
              Crlf({"[Graphics]", "GFX Engine = DX9", "Width=1920", "Height=1080", "", "[Audio]",
                    "Master = 0", "Sound = 100", "Music = 7", "; AudioDriver = OpenAL", "",
                    "[Controls]", "Key=20,300", "Key=99,549"}));
}

// Write, then reread from a reset state with the default bindings and the same two driver names,
// so index 1 is found again by its name and every changed slot must come back.
TEST_F(SetupFile, WhatIsWrittenIsReadBack) {
    gCore.Settings[Fullscreen] = 1;
    gCore.Settings[GfxEngine] = 1;
    gCore.Settings[Width] = 1366;
    gCore.Settings[Height] = 768;
    gCore.Settings[SlowSystem] = 1;
    gCore.Settings[MasterVolume] = 80;
    gCore.Settings[SoundVolume] = 0;
    gCore.Settings[MusicVolume] = 150;
    gCore.Settings[AudioDriverIndex] = 1;
    gCore.Bindings[0] = 320;  // player 1's Up on a hat: index 0 survives a restart
    gCore.Bindings[8] = 301;
    gCore.Bindings[27] = 65;
    gCore.Bindings[99] = 349;
    SetupState saved = SetupState::Current();
    saved.audioLineSeen = 1;

    WriteFromGameFolder();
    ASSERT_TRUE(ChangeFolder(".."));
    ResetProcessState();
    SetDefaultBindings();
    gCore.AudioDrivers = {"DirectSound", "OpenAL"};
    LoadSetup();
    EXPECT_TRUE(SetupState::Current() == saved);
}

// Both writes from the game folder land in Files/, beside Debug.txt, and neither lands in the
// folder above.
TEST_F(SetupFile, WritesBesideTheLogWhereverItStartsAndComesBack) {
    WriteFromGameFolder();
    WriteFromGameFolder();  // repeated writes never drift upwards
    EXPECT_TRUE(fs::exists(InFiles("Setup.ini")));
    EXPECT_FALSE(fs::exists(root + "/Setup.ini"));

    // Without a game folder start-up stays in Files/, and the file must still land there.
    fs::remove(InFiles("Setup.ini"));
    ASSERT_TRUE(ChangeFolder(root + "/Files/"));
    WriteSetup();
    EXPECT_EQ(CurrentFolder(), root + "/Files/");
    EXPECT_TRUE(fs::exists(InFiles("Setup.ini")));
    EXPECT_FALSE(fs::exists(root + "/Setup.ini"));
}

// A write fault set with 40 makes the write fail. The old file must stay byte for byte, the log
// gets one line with the system's reason, and no other file is left in Files/.
TEST_F(SetupFile, FailedWriteKeepsThePreviousFileWhole) {
    const std::string previous = "Width=1024\r\nHeight=768\r\n";
    PutSetup(previous);
    plat::SetFileWriteFault(40);
    WriteFromGameFolder();
    plat::SetFileWriteFault(-1);
    EXPECT_EQ(WrittenSetup(), previous);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"\tCould not write Setup.ini: No space left on device"});
    for (const auto& entry : fs::directory_iterator(root + "/Files"))
        EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "Setup.ini" ||
                    entry.path().filename() == "Debug.txt")
            << entry.path();
}

// A directory in Setup.ini's place makes the write fail with one log line, and it stays a
// directory.
TEST_F(SetupFile, UnwritablePlaceIsLoggedNotFatal) {
    fs::remove(InFiles("Setup.ini"));
    fs::create_directory(InFiles("Setup.ini"));
    WriteFromGameFolder();
    EXPECT_TRUE(fs::is_directory(InFiles("Setup.ini")));
    EXPECT_EQ(LogLines(), std::vector<std::string>{"\tCould not write Setup.ini: Is a directory"});

    // The same folder read as the settings file is ignored by the reader, with a line to say so.
    ASSERT_TRUE(ChangeFolder(".."));
    LoadSetup();
    // Nothing is taken from it, so the state equals the defaults, and the reason is the last log
    // line.
    EXPECT_TRUE(SetupState::Current() == defaults);
    EXPECT_EQ(LogLines().back(),
              "\tCould not read Setup.ini: Is a directory; it is kept as it is this run");
}

}  // namespace
