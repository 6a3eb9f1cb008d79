// Loading the shared and the game's assets on the headless twin with the built data files: font
// sizes by display width, every slot filled, broken or missing files, the jingle, a reopened
// display; and the palette.
#include <algorithm>

#include "app/common_assets.h"
#include "audio/sfx.h"
#include "frame/draw.h"
#include "frame/palette.h"
#include "game/game_assets.h"
#include "headless_fixture.h"
#include "platform/headless/audio_record.h"
#include "scores/scores.h"
#include "wav_bytes.h"

namespace {

namespace fs = std::filesystem;
using headless::AudioEvent;
using headless::AudioEventsOf;

// ---------------------------------------------------------------------------------------------
// The font plan
// ---------------------------------------------------------------------------------------------

TEST(FontPlan, TypefacesAndSizesFollowTheDisplayWidth) {
    // Each case pairs a display width with the typeface A file and every pixel size the plan must
    // give there. The tables bear out one rule: each size is the 1024 size times a factor, cut
    // down to a whole number. At 800, grid step 0 is 8 × 1.2 = 9.6, giving 9, and Fonts slot 2 is
    // 16 × 1.4 = 22.4, giving 22.
    struct Case {
        int width;
        std::string faceA;
        int fixed[14];  // pixel sizes of Fonts slots 1-13 (index 0 unused)
        int grid[9];    // FontGrid steps 0-8, the same for all three typefaces
    };
    // Slots 2 and 3 scale by the small factor, slots 10-13 keep their size at every width, and all
    // other slots and every grid step scale by the large factor. At 599, slot 4 is 20 × 1.5 = 30
    // and slot 2 is 16 × 2.0 = 32.
    const Case cases[] = {
        {599, "SVBasicManual.ttf", {0, 36, 32, 32, 30, 144, 108, 48, 48, 21, 112, 96, 32, 20},
         {12, 18, 27, 36, 48, 60, 78, 96, 144}},
        {800, "SVBasicManual.ttf", {0, 28, 22, 22, 24, 115, 86, 38, 38, 16, 112, 96, 32, 20},
         {9, 14, 21, 28, 38, 48, 62, 76, 115}},
        {1024, "November.ttf", {0, 24, 16, 16, 20, 96, 72, 32, 32, 14, 112, 96, 32, 20},
         {8, 12, 18, 24, 32, 40, 52, 64, 96}},
    };
    // Typefaces B and C are the same at every width; only typeface A changes with the width.
    const std::string B = "Blue Highway.ttf", C = "Acknowledge TT BRK.ttf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const CommonFontPlan plan = PlanCommonFonts(c.width);
        const std::string A = c.faceA;
        // Slots 5-7 use B and slots 10-13 use C. Index 0 is a placeholder so the table can be read
        // by slot number.
        const std::string faces[14] = {"", A, A, A, A, B, B, B, A, A, C, C, C, C};
        for (int slot = 1; slot <= 13; ++slot) {
            EXPECT_EQ(plan.fixed[slot].file, faces[slot]) << "Fonts slot " << slot;
            EXPECT_EQ(plan.fixed[slot].pixelSize, c.fixed[slot]) << "Fonts slot " << slot;
        }
        // Slots outside 1-13 must stay empty. Slot 19 shows that the fixed table reaches at least
        // that far without planning it.
        for (int slot : {0, 14, 19}) EXPECT_EQ(plan.fixed[slot].file, "") << slot;
        const std::string gridFaces[3] = {A, B, C};
        for (int typeface = 0; typeface < 3; ++typeface)
            for (int step = 0; step < 9; ++step) {
                // The grid gives each typeface a block of ten, at 0-8, 10-18 and 20-28. Index 14
                // is typeface B, step 4.
                const FontFileAndSize& planned = plan.grid[typeface * 10 + step];
                EXPECT_EQ(planned.file, gridFaces[typeface]) << typeface * 10 + step;
                EXPECT_EQ(planned.pixelSize, c.grid[step]) << typeface * 10 + step;
            }
        // The tenth index of each block, and everything from 30 on, is never planned.
        for (int slot : {9, 19, 29, 30, 99}) EXPECT_EQ(plan.grid[slot].file, "") << slot;
    }
}

// These widths sit on each side of every boundary. The factors are 1.5/2.0 up to 599, 1.2/1.4 from
// 600 to 899, and 1.0/1.0 from 900. Typeface A switches independently, at 801. Width 0 is accepted
// and falls in the smallest band.
TEST(FontPlan, FactorsChangeExactlyAtTheirWidths) {
    struct Case { int width; float large, small; std::string faceA; };
    const Case cases[] = {
        {0, 1.5f, 2.0f, "SVBasicManual.ttf"},   {599, 1.5f, 2.0f, "SVBasicManual.ttf"},
        {600, 1.2f, 1.4f, "SVBasicManual.ttf"}, {800, 1.2f, 1.4f, "SVBasicManual.ttf"},
        {801, 1.2f, 1.4f, "November.ttf"},      {899, 1.2f, 1.4f, "November.ttf"},
        {900, 1.0f, 1.0f, "November.ttf"},      {3840, 1.0f, 1.0f, "November.ttf"},
    };
    for (const Case& c : cases) {
        const FontFactors f = ChooseFontFactors(c.width);
        // Exact float comparison, so the factors must be returned as exactly these literals, not
        // computed from other values.
        EXPECT_EQ(f.large, c.large) << c.width;
        EXPECT_EQ(f.small, c.small) << c.width;
        EXPECT_EQ(TypefaceAFile(c.width), c.faceA) << c.width;
    }
}

// ---------------------------------------------------------------------------------------------
// Loading on the twin
// ---------------------------------------------------------------------------------------------

class AssetLoading : public HeadlessFixture {
protected:
    // Skipped unless PathKind gives 1 for both a shared and a game data file. The log is opened
    // while in Files/, which is where NewLogLines reads Debug.txt. The game folder is then
    // recorded so that each test can check that loading ends back in it.
    void SetUp() override {
        HeadlessFixture::SetUp();
        if (PathKind((common() / "icons.png").string()) != 1 ||
            PathKind((gameFolder() / "gfx.png").string()) != 1)
            GTEST_SKIP() << "the game's data files have not been built";
        ChangeFolder("Files/");
        OpenLog();
        ChangeFolder(GameFolder());
        gameFolderPath = CurrentFolder();
        Open(800, 600);
    }

    // Also used to reopen at another size. The sizes are written into gCore by hand before the
    // virtual resolution is set from gCore's virtual size.
    void Open(int width, int height) {
        SelectDirect3D7Backend();
        ASSERT_TRUE(OpenDisplay(width, height, 0, 60));
        gCore.DisplayWidth = width;
        gCore.DisplayHeight = height;
        SetVirtualResolution(gCore.VirtualWidth, gCore.VirtualHeight);
    }

    // Log lines written since the last call.
    std::vector<std::string> NewLogLines() {
        // If the log has become shorter than the lines already seen, min keeps the start inside
        // the vector and the whole file counts as fresh.
        const std::vector<std::string> all = ReadLines(files() / "Debug.txt");
        std::vector<std::string> fresh(all.begin() + long(std::min(seenLines, all.size())), all.end());
        seenLines = all.size();
        return fresh;
    }
    // Counts the lines that contain the text anywhere, not only at the start.
    static long CountIn(const std::vector<std::string>& lines, const std::string& text) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    fs::path common() const { return files() / "Common"; }

    std::string gameFolderPath;
    size_t seenLines = 0;
};

TEST_F(AssetLoading, FillsEverySlotLogsEachStepAndPlaysTheJingle) {
    LoadCommonAssets();
    LoadGameImages();

    // Only slots 1-13 are checked here, matching the font plan's fixed slots.
    for (int slot = 1; slot <= 13; ++slot)
        EXPECT_NE(gAssets.Fonts[slot], 0) << "Fonts slot " << slot;
    // A FontGrid slot is filled exactly when it is planned, so every tenth index stays 0. Index 9
    // is empty, 10 is filled.
    for (int slot = 0; slot < 30; ++slot)
        EXPECT_EQ(gAssets.FontGrid[slot] != 0, slot % 10 != 9) << "FontGrid slot " << slot;
    // frames is the frame count the image must report. size is its expected width, and 0 skips the
    // width check for single-frame images.
    struct Image { const char* name; int id, frames, size; };
    const Image images[] = {
        {"IconStrip", gAssets.IconStrip, 64, 16},
        {"IconStripSharp", gAssets.IconStripSharp, 64, 16},
        {"BadgeImages", gAssets.BadgeImages, 16, 64},
        {"MenuStrip", gGameAssets.MenuStrip, 4, 64},
        {"MenuStripSharp", gGameAssets.MenuStripSharp, 4, 64},
        {"GameSheet", gGameAssets.GameSheet, 100, 32},
        {"CommonLogo", gAssets.CommonLogo, 1, 0},
        {"PartnerLogo", gAssets.PartnerLogo, 1, 0},
        {"TitleLogo", gGameAssets.TitleLogo, 1, 0},
        {"TwirlImage", gGameAssets.TwirlImage, 1, 0},
    };
    // ASSERT stops at the first image that failed to load, because frame and width queries on id 0
    // would only add noise.
    for (const Image& image : images) {
        ASSERT_NE(image.id, 0) << image.name;
        EXPECT_EQ(ImageFrameCount(image.id), image.frames) << image.name;
        if (image.size != 0) {
            EXPECT_EQ(ImageWidth(image.id), image.size) << image.name;
        }
    }
    EXPECT_NE(gAssets.BadgeSound, 0);
    // 64 matches the menu sheet's frame width, not the 16-pixel icons.
    EXPECT_EQ(headless::WindowIcon().width, 64) << "the window shows the menu entry's icon";
    EXPECT_EQ(CurrentFolder(), gameFolderPath);

    // The opening lines must match exactly, empty lines included. Any line starting with a tab and
    // "File " would mean a missing or unreadable file.
    const std::vector<std::string> log = NewLogLines();
    const std::vector<std::string> opening = {
        "", "Loading : Common Objects", "", "Switching to Default Folder", "", "\tDefault Fonts",
        "\tDefault Icons", "\tLogos", "\tBadgeGet", "", "Switching to Game Folder", "",
        "Loading Sound effects",
    };
    ASSERT_GE(log.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + long(opening.size())), opening);
    EXPECT_NE(std::find(log.begin(), log.end(), "Sounds loaded"), log.end());
    EXPECT_EQ(CountIn(log, "\tFile "), 0);

    // The first loading screen: one present, and the jingle in its own slot at 50 x 50 / 10000.
    EXPECT_EQ(gCore.DisplayOpened, 1);
    // One present means the loading screen was drawn once before the loads finished.
    EXPECT_EQ(headless::PresentCount(), 1);
    ASSERT_NE(gSfx.SfxChannels[kJingleSlot], 0);
    const headless::RecordedChannel& jingle =
        headless::Audio().channels.at(gSfx.SfxChannels[kJingleSlot]);
    EXPECT_EQ(jingle.sample, gAssets.BadgeSound);
    EXPECT_FLOAT_EQ(jingle.volume, 0.25f);
    EXPECT_TRUE(jingle.playing);
}

// Every effect in the game folder is deleted and only two tiny WAVs are put back. Numbers 3 and
// 150 show that the scan reaches beyond single digits.
TEST_F(AssetLoading, LogsAndLoadsOnlyTheEffectsThatExist) {
    for (const fs::directory_entry& entry : fs::directory_iterator(gameFolder()))
        if (entry.path().extension() == ".wav") fs::remove(entry.path());
    for (const char* name : {"003.wav", "150.wav"})
        wavbytes::WriteFile(gameFolder() / name, wavbytes::Wav16(1, 22050, {0, 900, -900, 0}));

    LoadCommonAssets();
    std::vector<std::string> sfxLines;
    for (const std::string& line : NewLogLines())
        if (line.rfind("\tSFX(", 0) == 0) sfxLines.push_back(line);
    EXPECT_EQ(sfxLines, (std::vector<std::string>{"\tSFX(3)", "\tSFX(150)"}));
    // Every id other than 3 and 150 must stay empty. Nothing is left from a file that no longer
    // exists.
    for (int id = 0; id < kSoundEffectCount; ++id)
        EXPECT_EQ(gSfx.SoundEffects[id] != 0, id == 3 || id == 150) << id;
}

TEST_F(AssetLoading, BrokenFilesLeaveTheirSlotsEmptyWithOneLogLineEach) {
    // Truncated: the first half kept. CutShort: the first 40 bytes, inside the header. (A WAV or
    // TTF cut in half still opens: the WAV plays what is left, the font lacks some glyphs.)
    enum Breakage { Missing, Truncated, CutShort, Garbage };
    // slots lists the globals that must stay 0 after loading. crockery-drift.png has none but must
    // still produce its log line.
    struct Case {
        fs::path file;  // below Files/
        Breakage breakage;
        std::vector<int*> slots;
    };
    const Case cases[] = {
        {"Common/icons.png", Missing, {&gAssets.IconStrip, &gAssets.IconStripSharp}},
        {"Common/logo.png", Truncated, {&gAssets.CommonLogo}},
        {"Common/Hearthside.png", Garbage, {&gAssets.PartnerLogo}},
        {"Common/crockery-drift.png", Truncated, {}},
        {"Common/badgeget.wav", CutShort, {&gAssets.BadgeSound, &gSfx.SfxChannels[kJingleSlot]}},
        {"Common/SVBasicManual.ttf",
         Garbage,
         {&gAssets.Fonts[1], &gAssets.Fonts[9], &gAssets.FontGrid[0], &gAssets.FontGrid[8]}},
        {"Common/Blue Highway.ttf", CutShort, {&gAssets.Fonts[5], &gAssets.FontGrid[14]}},
        {"Common/Acknowledge TT BRK.ttf", Missing, {&gAssets.Fonts[10], &gAssets.FontGrid[28]}},
        {"295/badges.png", Garbage, {&gAssets.BadgeImages}},
        {"295/007.wav", Garbage, {&gSfx.SoundEffects[7]}},
        {"295/menu.png", Truncated, {&gGameAssets.MenuStrip, &gGameAssets.MenuStripSharp}},
        {"295/gfx.png", Missing, {&gGameAssets.GameSheet}},
        {"295/twirl.png", CutShort, {&gGameAssets.TwirlImage}},
    };
    // For each case, the file is broken on disk and the log line it must cause is recorded. Only
    // the bare file name appears in that line, never its folder.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const fs::path path = files() / c.file;
        std::ifstream in(path, std::ios::binary);
        const std::string original{std::istreambuf_iterator<char>(in), {}};
        in.close();
        if (c.breakage == Missing) fs::remove(path);
        if (c.breakage == Truncated) {
            // Keeping more than 80 bytes means the halved file is longer than the 40 bytes
            // CutShort keeps, so the two cases stay distinct.
            ASSERT_GT(original.size(), 80u) << c.file;
            std::ofstream(path, std::ios::binary) << original.substr(0, original.size() / 2);
        }
        if (c.breakage == CutShort) std::ofstream(path, std::ios::binary) << original.substr(0, 40);
        // 300 identical bytes match no header of any of these formats.
        if (c.breakage == Garbage) std::ofstream(path, std::ios::binary) << std::string(300, '\x5A');
        expected.push_back((c.breakage == Missing ? "\tFile missing : " : "\tFile unreadable : ") +
                           c.file.filename().string());
    }

    LoadCommonAssets();
    LoadGameImages();

    for (const Case& c : cases)
        for (int* slot : c.slots) EXPECT_EQ(*slot, 0) << c.file;
    std::vector<std::string> reported;
    for (const std::string& line : NewLogLines())
        if (line.rfind("\tFile ", 0) == 0) reported.push_back(line);
    // Both lists are sorted, so the check ignores the order of the reports and counts only which
    // files were reported.
    std::sort(expected.begin(), expected.end());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(CurrentFolder(), gameFolderPath);
    EXPECT_NE(gSfx.SoundEffects[3], 0) << "the other files still load";
    // menu.png was truncated above, so the window gets no icon at all rather than a partly decoded
    // one.
    EXPECT_TRUE(headless::WindowIcon().argb.empty()) << "no half icon on the window";

    // Empty slots draw and play nothing, without fault.
    gSfx.SoundEffects[7] = 0;
    // The cleared event list lets any cue from PlaySfx on the empty slot show up.
    headless::Audio().events.clear();
    PlaySfx(7, 1, 1, 0);
    EXPECT_TRUE(AudioEventsOf(AudioEvent::Cue).empty());
    BeginFrame();
    // A grab before and after drawing with id 0 and font 0 must match pixel for pixel.
    const Pixels before = GrabScreenPixels(0, 0, 800, 600);
    DrawSprite(0, 10, 10, 0);
    DrawImageFrame(0, 400, 300, 3);
    SelectFont(0);
    DrawString("nothing", 100, 100);
    EXPECT_EQ(GrabScreenPixels(0, 0, 800, 600).argb, before.argb);
}

// With the Common folder gone, every shared font and image is missing. Each must be reported
// exactly once, even for files used by several slots, and loading must still switch to the game
// folder.
TEST_F(AssetLoading, MissingCommonFolderStillEndsInTheGameFolder) {
    fs::remove_all(common());
    LoadCommonAssets();
    EXPECT_EQ(CurrentFolder(), gameFolderPath);
    EXPECT_EQ(gAssets.Fonts[1], 0);
    EXPECT_EQ(gAssets.IconStrip, 0);
    // BadgeImages lives in gAssets but is read from the game folder, so it still loads.
    EXPECT_NE(gAssets.BadgeImages, 0) << "the game folder's files still load";
    const std::vector<std::string> log = NewLogLines();
    EXPECT_EQ(CountIn(log, "\tFile missing : SVBasicManual.ttf"), 1);
    EXPECT_EQ(CountIn(log, "\tFile missing : icons.png"), 1);
}

// A score is added in memory only. Reloading after a reopen must keep it, so the shared assets
// must not reread the score list.
TEST_F(AssetLoading, ReopenedDisplayKeepsThisRunsScoresAndPlaysNoJingle) {
    LoadCommonAssets();
    const int jingleChannel = gSfx.SfxChannels[kJingleSlot];
    const size_t samplesLoaded = headless::Audio().samples.size();
    Scores finished;
    finished.Name = "Played since start-up";
    finished.Score = 4321;
    gScores.LocalScores.push_front(finished);
    const size_t scoresBefore = gScores.LocalScores.size();

    CloseDisplay();
    Open(1024, 768);
    headless::Audio().events.clear();
    LoadCommonAssets();

    EXPECT_EQ(gScores.LocalScores.size(), scoresBefore);
    EXPECT_EQ(gScores.LocalScores.front().Name, "Played since start-up");
    EXPECT_TRUE(AudioEventsOf(AudioEvent::Cue).empty());
    // The jingle slot still holds the first run's channel. The second load must neither cue nor
    // replace it.
    EXPECT_EQ(gSfx.SfxChannels[kJingleSlot], jingleChannel);
    EXPECT_EQ(headless::PresentCount(), 1) << "no second loading screen";
    EXPECT_EQ(headless::Audio().samples.size(), samplesLoaded) << "the old samples were released";
    EXPECT_NE(gAssets.Fonts[1], 0);
    EXPECT_NE(gAssets.IconStripSharp, 0);
}

// ---------------------------------------------------------------------------------------------
// The palette
// ---------------------------------------------------------------------------------------------

class PaletteTest : public HeadlessFixture {
protected:
    // Sets colour k as the draw colour and reads it back. Palette entries are checked only through
    // what drawing would use.
    static std::vector<int> Current(int k) {
        SetPaletteColour(k);
        int r = 0, g = 0, b = 0;
        GetDrawColor(r, g, b);
        return {r, g, b};
    }
};

TEST_F(PaletteTest, InitialisedColoursAndOutOfRangeNumbers) {
    // A step of 1024 is larger than any channel's distance, so every colour reaches its target.
    // The table below then shows the initial targets.
    InitPalette();
    StepPalette(1024);
    struct Case { int k; std::vector<int> rgb; };
    const Case cases[] = {
        {0, {0, 0, 0}},       {1, {0, 0, 128}},       {3, {128, 0, 0}},      {7, {255, 0, 128}},
        {11, {0, 128, 255}},  {13, {128, 128, 128}},  {15, {255, 128, 0}},   {21, {128, 255, 0}},
        {24, {255, 255, 0}},  {26, {255, 255, 255}},  {27, {255, 100, 100}},
        {-1, {128, 128, 128}}, {28, {128, 128, 128}}, {40, {128, 128, 128}},
    };
    // -1, 28 and 40 lie outside the 28 colours, and each gives mid grey.
    for (const Case& c : cases) EXPECT_EQ(Current(c.k), c.rgb) << c.k;
    // The alpha is lowered first to show that choosing a palette colour resets it to 1.
    SetDrawAlpha(0.2f);
    SetPaletteColour(5);
    EXPECT_FLOAT_EQ(GetDrawAlpha(), 1.0f);
}

// Colour 26 starts at 0. 25 steps of 10 bring it to 250, and the 26th step stops on 255 instead of
// going to 260.
TEST_F(PaletteTest, StepsStopExactlyOnTheTarget) {
    SetPaletteTarget(26, 255, 255, 255);
    SetPaletteTarget(27, 0, 0, 0);
    // Three entries per colour, so this is colour 27's red. From 255, 25 steps down leave 5, and
    // the next step stops on 0, not -5.
    gPalette.Palette[3 * 27] = 255;  // colour 27 starts above its target
    for (int call = 1; call <= 25; ++call) StepPalette(10);
    EXPECT_EQ(Current(26), (std::vector<int>{250, 250, 250}));
    EXPECT_EQ(Current(27), (std::vector<int>{5, 0, 0}));
    StepPalette(10);
    EXPECT_EQ(Current(26), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Current(27), (std::vector<int>{0, 0, 0}));

    SetPaletteTarget(26, 0, 0, 0);
    // A zero or negative step changes no colour, even with a target far away.
    StepPalette(0);
    StepPalette(-5);
    EXPECT_EQ(Current(26), (std::vector<int>{255, 255, 255})) << "no step, no change";
    SetPaletteTarget(99, 1, 2, 3);  // out of range: ignored, nothing past the table is written
    EXPECT_EQ(gPalette.Palette[399], 0);
}

}  // namespace
