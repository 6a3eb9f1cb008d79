// Game objects, pop-ups and notices: the per-kind rules of one object and the per-frame ageing.
#include <gtest/gtest.h>

#include "core/state.h"
#include "frame/overlay.h"
#include "game/objects.h"
#include "game/play.h"
#include "headless_fixture.h"
#include "platform/platform.h"

namespace {

// The 1280x960 virtual size is what ObjectLeaves measures its margin from in the cases below: 1312
// is 1280 plus 32 and 992 is 960 plus 32, so both still stay while 1312.5 and 993 leave. The score
// starts at zero so the awarded points add up to exactly 77.
class GameObjectsTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        gCore.VirtualWidth = 1280;
        gCore.VirtualHeight = 960;
        gGame.GameScore = 0;
    }
};

TEST_F(GameObjectsTest, PopupRisesThirtyPixelsFadingOverItsHundredTwentyFrames) {
    AwardPoints(75, 300, 200, 255, 255, 0);
    AwardPoints(2, 10, 10, 255, 255, 0);
    EXPECT_EQ(gGame.GameScore, 77);
    ASSERT_EQ(gOverlay.PointPopups.size(), 2u);
    const ore& first = gOverlay.PointPopups.front();
    EXPECT_EQ(first.n, 75);
    EXPECT_EQ(first.t, kPopupFrames);

    // Each DrawPointPopups counts t down by one and lifts the pop-up 0.25 pixels, which is 30
    // pixels spread over 120 frames, so after 119 drawings t is 1 and y is 200 minus 29.75.
    for (int frame = 1; frame < kPopupFrames; ++frame) DrawPointPopups();
    ASSERT_EQ(gOverlay.PointPopups.size(), 2u);
    EXPECT_EQ(gOverlay.PointPopups.front().t, 1);
    EXPECT_FLOAT_EQ(gOverlay.PointPopups.front().y, 200 - 29.75f);

    // Both pop-ups were made together, so this drawing removes both of them at once.
    DrawPointPopups();  // the 120th drawing, fully transparent, is the last
    EXPECT_TRUE(gOverlay.PointPopups.empty());
}

TEST_F(GameObjectsTest, NoticeIsHighlightedFirstAndLeavesAfterHundredEightyFrames) {
    PostNotice("Saved Screenshot", 1);
    // tick counts up by one on each DrawNotices, so after 179 drawings the first notice has tick
    // 179. The next drawing takes it to 180 and removes it, and the notice posted just before that
    // drawing goes from 0 to 1.
    for (int frame = 1; frame < kNoticeFrames; ++frame) DrawNotices();
    PostNotice("later", 1);
    ASSERT_EQ(gOverlay.Notices.size(), 2u);
    EXPECT_EQ(gOverlay.Notices.front().tick, kNoticeFrames - 1);
    DrawNotices();
    ASSERT_EQ(gOverlay.Notices.size(), 1u);
    EXPECT_EQ(gOverlay.Notices.front().txt, "later");
    EXPECT_EQ(gOverlay.Notices.front().tick, 1);
}

TEST_F(GameObjectsTest, ThrownPlateGlidesUnderFrictionAndRests) {
    ect plate;
    plate.t = kPlate;
    plate.x = 100;
    plate.xs = 13;
    plate.ys = -1.2f;
    int x0 = 0, y0 = 0;
    int frames = 0;
    while ((plate.xs != 0 || plate.ys != 0) && frames < 100) {
        StepPlate(plate, x0, y0);
        ++frames;
    }
    EXPECT_EQ(frames, 26);  // 13, 12.5, ... 0.5
    EXPECT_FLOAT_EQ(plate.x, 100 + 175.5f);
    EXPECT_FLOAT_EQ(plate.y, -1.2f - 0.7f - 0.2f);  // friction stops at 0, never past it
    // A step at rest leaves x at 275.5 and writes its whole part, 275, into x0.
    StepPlate(plate, x0, y0);
    EXPECT_EQ(x0, 275);
    EXPECT_FLOAT_EQ(plate.x, 275.5f);
}

TEST_F(GameObjectsTest, FrictionNeverCrossesZero) {
    const struct {
        float v, expected;
    } cases[] = {{13, 12.5f}, {0.3f, 0}, {0.5f, 0}, {0, 0}, {-0.2f, 0}, {-13, -12.5f}};
    // Friction moves the speed 0.5 toward zero and clamps it at zero, so 0.3 and -0.2 both become
    // 0 instead of changing sign.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ApplyFriction(c.v), c.expected) << c.v;
}

TEST_F(GameObjectsTest, ObjectsLeaveBeyondTheMarginOrWhenFaded) {
    const struct {
        float x, y, health;
        bool leaves;
    } cases[] = {
        {-32, -32, 100, false},  {1312, 992, 100, false}, {-32.5f, 0, 100, true},
        {0, -33, 100, true},     {1312.5f, 0, 100, true}, {0, 993, 100, true},
        {500, 500, 1, false},    {500, 500, 0.9f, true},  {-500, 500, 100, true},
    };
    // Health below 1 counts as faded, so 1 stays and 0.9 leaves. An x of -500 is far past the
    // margin and is where a finished burst is parked.
    for (const auto& c : cases) {
        ect o;
        o.x = c.x;
        o.y = c.y;
        o.health = c.health;
        EXPECT_EQ(ObjectLeaves(o), c.leaves) << c.x << "," << c.y << " health " << c.health;
    }
}

// Bursts start with both counters at 8 and end when either passes 100.
TEST_F(GameObjectsTest, BurstsEndByMovingFarOffScreen) {
    const struct {
        int kind, minFrames, maxFrames;
    } cases[] = {{kIntruderBurst, 71, 84}, {kPickupBurst, 23, 30}};
    // The burst steps draw random numbers, so the frame counts are only checked within a range.
    // The fixed seed keeps that range repeatable. The 200-frame cap stops the loop if a burst
    // never leaves.
    SeedRandom(12345);
    for (const auto& c : cases) {
        ect burst;
        burst.t = c.kind;
        burst.x = 400;
        burst.y = 300;
        burst.xs = burst.ys = 8;
        burst.health = 100;
        int frames = 0;
        while (!ObjectLeaves(burst) && frames < 200) {
            if (c.kind == kIntruderBurst) StepIntruderBurst(burst); else StepPickupBurst(burst);
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames) << c.kind;
        EXPECT_LE(frames, c.maxFrames) << c.kind;
        // Each burst ends by parking itself at x = -500, the case above that ObjectLeaves reports.
        EXPECT_EQ(burst.x, -500);
    }
}

// A pickup's wobble is left in the drawing state for the objects after it; only a burst's reset
// clears it.
TEST_F(GameObjectsTest, PickupRotationCarriesOverUntilABurst) {
    ect pickup, burst;
    pickup.t = kPickup;
    pickup.health = 100;
    burst.t = kPickupBurst;
    burst.xs = burst.ys = 8;
    burst.health = 100;
    // The prologue, step and epilogue calls follow the per-object order. Seed 7 makes the pickup's
    // wobble nonzero and puts its xs somewhere from 3 to 6.
    SeedRandom(7);
    ObjectPrologue(pickup);
    StepPickup(pickup);
    ObjectEpilogue();
    EXPECT_NE(GetDrawRotation(), 0);
    EXPECT_GE(pickup.xs, 3);
    EXPECT_LE(pickup.xs, 6);
    ObjectPrologue(burst);
    StepPickupBurst(burst);
    EXPECT_EQ(GetDrawRotation(), 0);
    float sx = 0, sy = 0;
    GetDrawScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, kSpriteScale);
}

}  // namespace
