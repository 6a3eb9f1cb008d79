// The score table: ranking, pruning, graph heights, scrolling, selection by hover and click,
// ranking row texts and the detail box's badges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/assets.h"
#include "core/state.h"
#include "frame/draw.h"
#include "frame/present.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "scores/score_table.h"
#include "scores/scores.h"

namespace {

// The tests assume this screen and panel geometry: kBase is 950, the graph's baseline, and kTop is
// 950 - 579 = 371, the top of the ranking rows.
constexpr int kWidth = 1280, kHeight = 960;
constexpr int kPanelX = 100, kPanelWidth = 400;
constexpr int kBase = kHeight - 10;
constexpr int kTop = kBase - 579;

// The headless twin in a temporary folder, a 1280 x 960 virtual screen, an empty score list and
// the table's kept state zeroed.
class ScoreTable : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in the pattern's own buffer, so pattern holds the created
    // folder's path afterwards. The pointer is moved off screen so the first Draw of a test hovers
    // nothing.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tableXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        headless::Install(root_);
        ResetProcessState();
        gCore.VirtualWidth = gCore.DisplayWidth = kWidth;
        gCore.VirtualHeight = gCore.DisplayHeight = kHeight;
        PointerAway();
    }
    // SelectedScore is reset together with the list, since it can point at an element of
    // LocalScores that clear() removes.
    void TearDown() override {
        CloseDisplay();
        gScores.LocalScores.clear();
        gScoreTable.SelectedScore = nullptr;
        headless::Install();
        std::filesystem::remove_all(root_);
    }

    // Appends games of mode 0 in the order played (each newer than the last), newest first.
    void Play(const std::vector<int64_t>& scores, int gameMode = 0) {
        // Timestamps count up from 1001. Play({50, 70, 50}) stamps them 1001, 1002 and 1003.
        // push_front leaves the 1003 game at the front of the list.
        for (int64_t score : scores) {
            Scores s;
            s.Score = score;
            s.Timestamp = ++clock_;
            s.GameMode = gameMode;
            s.Name = "game" + std::to_string(clock_);
            gScores.LocalScores.push_front(s);
        }
    }
    // Rank slots are read from 1 up to kRankSlots. Reading stops at the first empty slot, so a
    // short ranking gives a short vector.
    std::vector<int64_t> RankedScores() const {
        std::vector<int64_t> out;
        for (int k = 1; k <= kRankSlots && gScoreTable.RankSlots[k]; ++k)
            out.push_back(gScoreTable.RankSlots[k]->Score);
        return out;
    }
    // The third argument picks the game mode whose games are ranked and pruned, as
    // RankingOnlySeesTheSelection shows. The last argument says whether the table is on screen.
    void Draw(int visible = 1) { DrawScoreTable(kPanelX, kPanelWidth, 0, 0, 0, visible); }
    // The frame's mouse fields are written directly, and button 1 is held or released in the
    // headless platform. The next Draw sees both.
    static void PointAt(int x, int y, bool leftDown = false) {
        gFrame.FrameMouseX = x;
        gFrame.FrameMouseY = y;
        headless::SetMouseButton(1, leftDown);
    }
    static void PointerAway() { PointAt(-100, -100); }
    // A point inside graph column n (1 = newest) with no scrolling.
    static int ColumnX(int n) { return kWidth - 24 - 18 * (n - 1); }
    // Rows are 17 pixels tall, and the point lies 5 pixels below a row's top. Row 2 is at y 371 +
    // 17 + 5 = 393.
    static int RowY(int k) { return kTop + 17 * (k - 1) + 5; }

    std::string root_;
    int64_t clock_ = 1000;
};

// The two 50s are stamped 1001 and 1003. The tie is broken by the later timestamp, so 1003 takes
// slot 2.
TEST_F(ScoreTable, RanksBestFirstWithTheNewerGameAheadOnTies) {
    Play({50, 70, 50});
    RankScores(0, 0, 0);
    EXPECT_EQ(RankedScores(), (std::vector<int64_t>{70, 50, 50}));
    EXPECT_EQ(gScoreTable.RankSlots[2]->Timestamp, 1003);  // the later 50
    EXPECT_EQ(gScoreTable.RankSlots[3]->Timestamp, 1001);
    EXPECT_EQ(gScoreTable.MaxShownScore, 70);
}

// Scores 100 to 124 fill all 25 slots. 1000 then ranks first, and the lowest, 100, has no slot
// left.
TEST_F(ScoreTable, ABetterTwentySixthGameTakesTheTopAndPushesTheLastOut) {
    std::vector<int64_t> scores;
    for (int i = 0; i < 25; ++i) scores.push_back(100 + i);
    Play(scores);
    Play({1000});
    RankScores(0, 0, 0);
    const std::vector<int64_t> ranked = RankedScores();
    ASSERT_EQ(ranked.size(), 25u);
    EXPECT_EQ(ranked.front(), 1000);
    EXPECT_EQ(ranked.back(), 101);  // 100 dropped out
}

// Mode 0's 3 is absent from the mode 1 ranking. Mode 2 has no games, and MaxShownScore then falls
// back to 1.
TEST_F(ScoreTable, RankingOnlySeesTheSelection) {
    Play({5, 9}, 1);
    Play({3});
    DrawScoreTable(kPanelX, kPanelWidth, 1, 0, 0, 0);
    EXPECT_EQ(RankedScores(), (std::vector<int64_t>{9, 5}));
    RankScores(2, 0, 0);
    EXPECT_TRUE(RankedScores().empty());
    EXPECT_EQ(gScoreTable.MaxShownScore, 1);
}

// In mode 0 the 50 newest games score 11 to 60. Of the older ones only 5000 to 5002 are ranked, so
// 4 to 10 are pruned. The mode 1 games are outside the selection and survive.
TEST_F(ScoreTable, DrawingPrunesOldUnrankedGamesOfItsSelectionOnly) {
    // 60 games: the three oldest are the best ever, the rest score by age.
    std::vector<int64_t> scores = {5000, 5001, 5002};
    for (int i = 4; i <= 60; ++i) scores.push_back(i);
    Play(scores);
    Play({1, 2, 3, 4, 5}, 1);
    const size_t before = gScores.LocalScores.size();

    Draw(0);
    EXPECT_EQ(gScores.LocalScores.size(), before);  // not drawn: nothing deleted

    Draw(1);
    size_t mode0 = 0, mode1 = 0;
    for (const Scores& s : gScores.LocalScores) (s.GameMode == 0 ? mode0 : mode1) += 1;
    EXPECT_EQ(mode0, 53u);  // the 50 newest plus the three old best
    EXPECT_EQ(mode1, 5u);
    for (const Scores& s : gScores.LocalScores) {
        if (s.GameMode == 0) {
            EXPECT_GE(s.Score, 11);  // games 4 to 10 were deleted
        }
    }
}

// Heights scale to 150 at the best score, truncating: 99 gives 150 * 99 / 100 = 148.5, so 148. A
// best of 0 is replaced by 1 to avoid dividing by zero.
TEST_F(ScoreTable, GraphHeightsFollowTheBestScore) {
    Play({100, 50, 0, 99});
    RankScores(0, 0, 0);
    const struct {
        int64_t score;
        int32_t height;
    } cases[] = {{100, 150}, {50, 75}, {0, 0}, {99, 148}, {-100, -150}};
    for (const auto& c : cases) EXPECT_EQ(MarkerHeight(c.score), c.height) << c.score;

    gScores.LocalScores.clear();
    Play({0, 0});
    RankScores(0, 0, 0);
    EXPECT_EQ(gScoreTable.MaxShownScore, 1);
    EXPECT_EQ(MarkerHeight(0), 0);

    gScores.LocalScores.clear();
    Play({INT64_MAX, INT64_MIN});  // hand-edited extremes compute without overflow
    RankScores(0, 0, 0);
    EXPECT_EQ(gScoreTable.MaxShownScore, -1);  // the low 32 bits of the best score
    EXPECT_EQ(MarkerHeight(INT64_MAX), -(INT32_MAX / 2));
    EXPECT_EQ(MarkerHeight(INT64_MIN), INT32_MAX / 2);
}

// The left zone is at x = 1280 - 400 - 32 + 10 = 858. Two hundred frames there carry the scroll up
// to its ceiling of 1000, and the right zone carries it back down to 0.
TEST_F(ScoreTable, ScrollingStopsAtItsLimits) {
    Play({1});
    PointAt(kWidth - kPanelWidth - 32 + 10, kBase - 50);  // left zone
    for (int frame = 0; frame < 200; ++frame) Draw();
    EXPECT_EQ(gScoreTable.GraphScroll, 1000);
    PointAt(kWidth - 10, kBase - 50);  // right zone
    for (int frame = 0; frame < 200; ++frame) Draw();
    EXPECT_EQ(gScoreTable.GraphScroll, 0);
}

// Play({10, 30, 20}) stamps 10, 30 and 20 as 1001, 1002 and 1003. Row 2 holds the 20, stamped
// 1003, yet a click there pins 1002, so a row pin is stored as 1000 plus the row. A column click
// stores the column number, here 3.
TEST_F(ScoreTable, HoverSelectsWhileThereAndAClickPins) {
    Play({10, 30, 20});  // ranking: 30 (row 1), 20, 10; columns from the newest: 20, 30, 10
    const Scores* rowTwo = nullptr;

    PointAt(kPanelX + 20, RowY(2));
    Draw();
    ASSERT_NE(gScoreTable.SelectedScore, nullptr);
    rowTwo = gScoreTable.SelectedScore;
    EXPECT_EQ(rowTwo->Score, 20);
    PointerAway();
    Draw();
    EXPECT_EQ(gScoreTable.SelectedScore, nullptr);  // hover alone does not stick
    EXPECT_EQ(gScoreTable.PinnedEntry, 0);

    PointAt(kPanelX + 20, RowY(2), true);
    Draw();
    EXPECT_EQ(gScoreTable.PinnedEntry, 1002);
    PointerAway();
    Draw();
    EXPECT_EQ(gScoreTable.SelectedScore, rowTwo);  // pinned

    PointAt(ColumnX(3), kBase - 20);  // hovering a column wins over the pinned row
    Draw();
    ASSERT_NE(gScoreTable.SelectedScore, nullptr);
    EXPECT_EQ(gScoreTable.SelectedScore->Score, 10);
    PointAt(ColumnX(3), kBase - 20, true);
    Draw();
    EXPECT_EQ(gScoreTable.PinnedEntry, 3);
    PointerAway();
    Draw();
    ASSERT_NE(gScoreTable.SelectedScore, nullptr);
    EXPECT_EQ(gScoreTable.SelectedScore->Score, 10);

    gScoreTable.PinnedEntry = 999;  // names no column: nothing selected
    Draw();
    EXPECT_EQ(gScoreTable.SelectedScore, nullptr);
}

// Scores 1 to 60: the ranking holds 36 to 60, and the 50 newest are 11 to 60. Column 51 is the
// game scoring 10, which is deleted in the same Draw. The selection must therefore come back null
// rather than point at the removed element.
TEST_F(ScoreTable, HoveringAGameThatIsPrunedSelectsNothing) {
    std::vector<int64_t> scores;
    for (int i = 1; i <= 60; ++i) scores.push_back(i);
    Play(scores);
    PointAt(ColumnX(51), kBase - 20, true);  // the 51st newest: unranked, deleted this frame
    Draw();
    EXPECT_EQ(gScoreTable.SelectedScore, nullptr);
    EXPECT_EQ(gScores.LocalScores.size(), 50u);
}

// Names are cut to 24 characters. Scores become 12 characters, zero-padded on the left, and longer
// numbers keep only their last 12 digits. A minus sign stays in place inside the padding.
TEST_F(ScoreTable, RowTextsAndBadgeBits) {
    EXPECT_EQ(RankingName(std::string(30, 'n')), std::string(24, 'n'));
    EXPECT_EQ(RankingName("short"), "short");
    const struct {
        int64_t score;
        std::string text;
    } scores[] = {{1234, "000000001234"},
                  {0, "000000000000"},
                  {999999999999, "999999999999"},
                  {1234567890123, "234567890123"},
                  {-5, "0000000000-5"}};
    for (const auto& c : scores) EXPECT_EQ(RankingScoreText(c.score), c.text) << c.score;

    const struct {
        int32_t value;
        int n;
        int set;
    } bits[] = {{5, 1, 1}, {5, 2, 0}, {5, 3, 1}, {INT32_MIN, 32, 1}, {-1, 0, 0}, {-1, 33, 0}};
    // Bit numbers count from 1, so n = 32 is the sign bit. Any n outside 1 to 32, such as 0 or 33,
    // reads as unset.
    for (const auto& c : bits) EXPECT_EQ(BitIsSet(c.value, c.n), c.set) << c.value << " " << c.n;
}

TEST_F(ScoreTable, DetailBoxDrawsEarnedBadgesOnly) {
    // Sixteen 64 x 64 badge frames of pure colours: frame f is (16 f, 255, 0).
    Pixels strip;
    // Frame f takes x from 64 f to 64 f + 63. The shifted x / 64 * 16 sets red to 16 f: 0 for
    // badge 1 and 32 for badge 3.
    strip.width = 64 * 16;
    strip.height = 64;
    strip.argb.resize(static_cast<size_t>(strip.width * strip.height));
    for (int x = 0; x < strip.width; ++x)
        for (int y = 0; y < strip.height; ++y)
            WritePixelArgb(strip, x, y, 0xFF00FF00u | (static_cast<uint32_t>(x / 64 * 16) << 16));
    ASSERT_TRUE(SavePixelsAsPng(strip, "badges.png", 1));

    SelectDirect3D7Backend();
    ASSERT_TRUE(OpenDisplay(kWidth, kHeight, 0, 60));
    SetVirtualResolution(kWidth, kHeight);
    SetAutoCentreHandle(true);
    gAssets.BadgeImages = LoadImageStrip("badges.png", 64, 64, 0, 16, 0);
    ASSERT_NE(gAssets.BadgeImages, 0);

    Play({1234});
    // Bits 1 and 3 are set, so frames 0 and 2 are drawn. Pin 1001 selects row 1, the only game.
    gScores.LocalScores.front().Badges = 0b101;  // badges 1 and 3
    gScoreTable.PinnedEntry = 1001;
    ClearScreen();
    Draw();
    ASSERT_NE(gScoreTable.SelectedScore, nullptr);
    const Pixels screen = GrabScreenPixels(0, 0, kWidth, kHeight);
    // Both channels are sampled on the row at y 950 - 629 + 9 = 330. Green is bits 8 to 15 of the
    // ARGB value and red is bits 16 to 23.
    auto green = [&](int x) { return (ReadPixelArgb(screen, x, kBase - 629 + 9) >> 8) & 255u; };
    auto red = [&](int x) { return (ReadPixelArgb(screen, x, kBase - 629 + 9) >> 16) & 255u; };
    // Badge slots start 11 pixels into the panel and are 20 pixels apart. Each is sampled 9 pixels
    // in, at x 120, 140 and 160.
    EXPECT_EQ(green(kPanelX + 11 + 9), 255u);
    EXPECT_NEAR(red(kPanelX + 11 + 9), 0, 2);
    EXPECT_LT(green(kPanelX + 31 + 9), 200u);  // badge 2 not earned: the box shows through
    EXPECT_EQ(green(kPanelX + 51 + 9), 255u);
    EXPECT_NEAR(red(kPanelX + 51 + 9), 32, 2);
    // The handle is cleared here, before TearDown closes the display it was loaded for.
    gAssets.BadgeImages = 0;
}

}  // namespace
