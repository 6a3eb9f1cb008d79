// PlayGame and one frame of it: the pass over the objects with the game's own rules at the
// places the object rules leave for them, the spawns, the head, score and tutorial, the end.
#include "game/play.h"

#include <cmath>
#include <iterator>
#include <string>

#include "audio/sfx.h"
#include "core/assets.h"
#include "core/log.h"
#include "core/state.h"
#include "frame/draw.h"
#include "frame/overlay.h"
#include "frame/present.h"
#include "game/game_assets.h"
#include "platform/platform.h"
#include "scores/timestamp.h"

namespace {

constexpr int kHeadTestFrame = 1;  // the head's shape in the intruder test
// The intruder's sheet frame, its kind 2 plus 9, used as its shape in the head overlap test.
constexpr int kIntruderFrame = 11;
// Nine segments over ten steps: the beam stops a tenth of the way short of the screen centre.
constexpr int kBeamSegments = 9;
constexpr int kBeamJitter = 4;
constexpr int kBeamSteps = 10;
// A plate 400 pixels right of centre pans 0.5, one 800 pixels left pans -1.
constexpr float kPanSpread = 800;

constexpr int kSfxGrab = 3;
constexpr int kSfxIntruderCaught = 5;
constexpr int kSfxPickupCaught = 8;
constexpr int kSfxHeadHit = 31;

void (*gNameEntryScreen)() = nullptr;  // installed by the program's top

// Integer halves: a 1023-wide screen gives 511.
int HalfWidth() { return gCore.VirtualWidth / 2; }
int HalfHeight() { return gCore.VirtualHeight / 2; }

float PanFor(float x) { return (x - HalfWidth()) / kPanSpread; }

void DrawBeam(const ect& plate) {
    const float w2 = HalfWidth(), h2 = HalfHeight();
    // Point k lies k tenths of the way from the plate toward the screen centre; k = 0 is the plate
    // itself.
    auto px = [&](int k) { return int(plate.x - k * (plate.x - w2) / kBeamSteps); };
    auto py = [&](int k) { return int(plate.y - k * (plate.y - h2) / kBeamSteps); };
    // Half a 48-pixel sprite, 24, moves each point from the plate's top-left corner to its middle.
    constexpr int centre = kSpriteSize / 2;
    for (int i = 0; i < kBeamSegments; ++i) {
        // Colour, alpha and up to 4 pixels of jitter at each end are drawn afresh per segment, so
        // neighbouring segments need not meet and the beam flickers from frame to frame.
        const int g = RandomInt(100, 180);
        const int b = RandomInt(150, 255);
        SetColour(100, g, b);
        SetDrawAlpha(RandomFloat(0.7f, 0.9f));
        const int x1 = px(i) + centre + RandomInt(-kBeamJitter, kBeamJitter);
        const int y1 = py(i) + centre + RandomInt(-kBeamJitter, kBeamJitter);
        const int x2 = px(i + 1) + centre + RandomInt(-kBeamJitter, kBeamJitter);
        const int y2 = py(i + 1) + centre + RandomInt(-kBeamJitter, kBeamJitter);
        DrawLineSegment(x1, y1, x2, y2);
    }
}

// The held plate sweeps the whole list; items converted here that come later in the list run
// their burst rules in this same pass.
void Collect(GameRun& run, const ect& plate) {
    for (ect& p : gGame.GameObjects) {
        // Distances compare top-left corners, so an intruder within 64 and a pickup within 32 on
        // both axes is caught.
        const float dx = std::fabs(plate.x - p.x), dy = std::fabs(plate.y - p.y);
        if (p.t == kIntruder && dx < kIntruderCatch && dy < kIntruderCatch) {
            p.t = kIntruderBurst;
            // Both burst counters start at 8, and the position moves by half a sprite to the
            // sprite's centre, where the burst is drawn around.
            p.xs = p.ys = 8;
            p.x += kSpriteSize / 2;
            p.y += kSpriteSize / 2;
            // The combo grows before scoring, so the n-th item caught in one hold, when it is an
            // intruder, earns 25 n; pickups raise the combo too.
            run.combo += 1;
            AwardPoints(run.combo * kIntruderPoints, int(p.x), int(p.y), 255, 255, 0);
            PlaySfx(kSfxIntruderCaught, RandomFloat(0.8f, 1.2f), 0.7f, PanFor(plate.x));
        } else if (p.t == kPickup && dx < kPickupCatch && dy < kPickupCatch) {
            p.t = kPickupBurst;
            p.xs = p.ys = 8;
            p.x += kSpriteSize / 2;
            p.y += kSpriteSize / 2;
            run.combo += 1;
            // A pickup earns the combo itself: 1, 2, 3 and so on for successive catches in one
            // hold.
            AwardPoints(run.combo, int(p.x), int(p.y), 255, 255, 0);
            PlaySfx(kSfxPickupCaught, RandomFloat(0.8f, 1.2f), 0.2f, PanFor(plate.x));
        }
    }
}

// Runs only for the held plate, after StepPlate has moved it and applied friction; x0 and y0 are
// where it stood before this frame's move.
void HoldPlate(GameRun& run, ect& plate, int x0, int y0) {
    DrawBeam(plate);
    SetColour(255, 255, 255, 1);
    const float mx = plate.x - x0, my = plate.y - y0;
    // A held plate that moved less than about 4.9 pixels this frame loses 2 health, so it fades
    // and leaves after 50 still frames.
    if (mx * mx + my * my < kStillDistanceSquared) plate.health -= kStillDrain;
    // Smoothed pointer motion times 3 is added to the velocity, clamped to 13 either way; for
    // example sx = 2 adds 6 a frame.
    plate.xs = Clamp(plate.xs + kThrowGain * run.sx, -kSpeedLimit, kSpeedLimit);
    plate.ys = Clamp(plate.ys + kThrowGain * run.sy, -kSpeedLimit, kSpeedLimit);
    // Only a held plate turns the head; RunGameRules resets the frame to 0 at the start of every
    // frame.
    run.headFrame = HeadFrameFor(plate.x, plate.y, gCore.VirtualWidth, gCore.VirtualHeight);
    Collect(run, plate);
    // Going past the margin clears holding but leaves held set, so the release branch no longer
    // acts on it; ObjectLeaves then removes the plate, and RunObjectPass moves held to orphan.
    if (plate.x < -kLeaveMargin || plate.y < -kLeaveMargin ||
        plate.x > gCore.VirtualWidth + kLeaveMargin || plate.y > gCore.VirtualHeight + kLeaveMargin)
        run.holding = false;
}

// Runs on every plate's turn, held or not.
void GrabOrRelease(GameRun& run, ect& plate) {
    const bool buttonDown = MouseIsDown(1);
    // The 48 x 48 grab box starts 8 up and left of the corner, so it reaches 8 past the top and
    // left edges and stops 8 short of the right and bottom.
    if (MouseOver(int(plate.x - kGrabReach), int(plate.y - kGrabReach), kSpriteSize,
                  kSpriteSize) &&
        buttonDown && !run.latch && !run.holding) {
        run.held = &plate;
        run.holding = true;
        run.latch = true;
        run.combo = 0;
        PlaySfx(kSfxGrab, RandomFloat(0.8f, 1.2f), 0.7f, PanFor(plate.x));
    }
    // The release runs on the turn of whichever plate first sees the button up, and it acts on
    // held, not on plate.
    if (run.holding && !buttonDown) {
        if (run.held) {
            ect& h = *run.held;
            // Moved to x = -64, past the 32-pixel margin, so the plate is removed at its next
            // ObjectLeaves check; writing to orphan changes nothing in play.
            if (h.x < kEdgeRelease || h.y < kEdgeRelease ||
                h.x > gCore.VirtualWidth - kEdgeRelease || h.y > gCore.VirtualHeight - kEdgeRelease)
                h.x = kLostPlateX;
        }
        run.held = nullptr;
        run.holding = false;
    }
}

void RunPlate(GameRun& run, ect& plate) {
    int x0 = 0, y0 = 0;
    // The move comes first, so HoldPlate sees both this frame's start position and the moved one.
    StepPlate(plate, x0, y0);
    run.plates += 1;
    // Both tests are needed, since held may still name a plate whose hold has ended.
    if (run.held == &plate && run.holding) HoldPlate(run, plate, x0, y0);
    GrabOrRelease(run, plate);
}

void RunIntruder(GameRun& run, ect& o) {
    StepIntruder(o);
    run.intruders += 1;
    // Frame 11 at the intruder's position is tested against head frame 1 at the centre; a hit sets
    // the end code, which ends PlayGame's loop after this frame is presented.
    if (ImagesOverlap(gGameAssets.GameSheet, int(o.x), int(o.y), kIntruderFrame,
                      gGameAssets.GameSheet, HalfWidth(), HalfHeight(), kHeadTestFrame)) {
        run.endCode = GameEnd::kIntruderAtHead;
        PlaySfx(kSfxHeadHit, 1, 1, 0);
    }
}

// One object's turn, in the order of the object rules, with the game's additions in place.
// Returns whether the object leaves the list.
bool RunObject(GameRun& run, ect& o) {
    ObjectPrologue(o);
    if (o.t == kPickup) {
        StepPickup(o);
        run.pickups += 1;
    }
    if (o.t == kIntruder) RunIntruder(run, o);
    // A plate is drawn before RunPlate moves it, so it shows last frame's position; pickups and
    // intruders show where their step just put them.
    if (o.t == kPlate || o.t == kIntruder || o.t == kPickup) DrawObjectSprite(o);
    if (o.t == kIntruderBurst) StepIntruderBurst(o);
    if (o.t == kPickupBurst) StepPickupBurst(o);
    if (o.t == kPlate) RunPlate(run, o);
    return ObjectLeaves(o);
}

void RunObjectPass(GameRun& run) {
    for (auto it = gGame.GameObjects.begin(); it != gGame.GameObjects.end();) {
        ect& o = *it;
        const bool leaves = RunObject(run, o);
        if (leaves) {
            // Pickup bursts do not count toward the quota; plates, intruders, pickups and intruder
            // bursts do.
            if (o.t != kPickupBurst) run.removals += 1;
            // A held plate that leaves stays referenced, as the release rule may still write it.
            if (run.held == &o) {
                // The plate is copied before the erase frees it; the copy is outside GameObjects,
                // so no pass runs it.
                run.orphan = o;
                run.held = &run.orphan;
            }
            it = gGame.GameObjects.erase(it);
        } else {
            ++it;
        }
        // Runs after every object, whether it was removed or kept.
        ObjectEpilogue();
    }
}

void Spawn(GameRun& run) {
    // The counts come from this frame's pass and include objects removed in it, so at most one of
    // each kind is added per frame, and a lost plate is replaced a frame later.
    if (run.plates < kPlatesKept) SpawnPlate();
    // No pickups spawn during a hold, so a sweep is not refilled while it goes on.
    if (!run.holding && run.pickups < kPickupsKept) SpawnPickup();
    if (run.intruders < run.quota) SpawnIntruder();
}

void DrawScore() {
    ResetDrawState();
    SetColour(100, 255, 100);
    SetFont(1, 4);
    DrawTextAligned(40, HalfHeight(), std::to_string(gGame.GameScore), kAlignStart, kAlignCentre);
    ResetDrawState();
}

void RunTutorial(GameRun& run) {
    if (run.tutorial >= kTutorialDone) return;
    SetColour(255, 255, 255);
    SetFont(2, 5);
    const int x = HalfWidth();
    const int y = int(gCore.VirtualHeight * 0.75f);
    if (run.tutorial == 1) {
        DrawTextAligned(x, y, "Grab and Hold a Plate", kAlignCentre, kAlignCentre);
        if (run.holding) run.tutorial = 2;
    }
    if (run.tutorial == 2) {
        DrawTextAligned(x, y, "Drag the Plate over the Pickups", kAlignCentre, kAlignCentre);
        // More than 1 means at least two items caught in the current hold.
        if (run.combo > 1) run.tutorial = 3;
    }
    if (run.tutorial == 3) {
        DrawTextAligned(x, y, "Drag over Multiple Pickups for Combos", kAlignCentre, kAlignCentre);
        DrawTextAligned(x, int(gCore.VirtualHeight * 0.8f),
                        "Combo " + std::to_string(run.combo) + "/" + std::to_string(kTutorialCombo),
                        kAlignCentre, kAlignCentre);
        // Exceeding 15 means at least 16 items in one hold.
        if (run.combo > kTutorialCombo) {
            run.tutorial = kTutorialDone;
            // During the tutorial RunGameRules holds the counter at 7; 11 is above the limit of
            // 10, so the quota rises from 0.
            run.removals = kRemovalsPerRise + 1;  // the first intruder comes next frame
        }
    }
}

// xs, ys and rot stay 0; SpawnIntruder sets the velocity itself.
ect NewObject(int kind, int x, int y) {
    ect o;
    o.x = float(x);
    o.y = float(y);
    o.t = kind;
    o.health = 100;
    return o;
}

}  // namespace

void SpawnPlate() {
    const int w2 = HalfWidth(), h2 = HalfHeight();
    int x = 0, y = 0;
    do {
        x = RandomInt(w2 - kPlateSpawnReach, w2 + kPlateSpawnReach);
        y = RandomInt(h2 - kPlateSpawnReach, h2 + kPlateSpawnReach);
    } while (!(std::abs(x - w2) > kPlateSpawnClearance && std::abs(y - h2) > kPlateSpawnClearance));
    gGame.GameObjects.push_back(NewObject(kPlate, x, y));
}

void SpawnPickup() {
    const int w2 = HalfWidth(), h2 = HalfHeight();
    int x = 0, y = 0;
    do {
        x = RandomInt(w2 - kPickupSpawnReach, w2 + kPickupSpawnReach);
        y = RandomInt(h2 - kPickupSpawnReach, h2 + kPickupSpawnReach);
    } while (!(std::abs(x - w2) > kPickupSpawnClearance || std::abs(y - h2) > kPickupSpawnClearance));
    gGame.GameObjects.push_back(NewObject(kPickup, x, y));
}

void SpawnIntruder() {
    const int w = gCore.VirtualWidth, h = gCore.VirtualHeight;
    int x = 0, y = 0;
    do {
        x = RandomInt(-kIntruderSpawnMargin, w + kIntruderSpawnMargin);
        y = RandomInt(-kIntruderSpawnMargin, h + kIntruderSpawnMargin);
    } while (!(x < 0 || x > w || y < 0 || y > h));
    ect o = NewObject(kIntruder, x, y);
    // One travel time for both axes, so the sprite covers the head's exactly when it arrives.
    const int travel = RandomInt(kIntruderTravelMin, kIntruderTravelMax);
    // For example, an intruder at x = -16 on a 1024-wide screen with travel 520 moves (512 + 16) /
    // 520, about 1.02, a frame.
    o.xs = float(HalfWidth() - x) / travel;
    o.ys = float(HalfHeight() - y) / travel;
    gGame.GameObjects.push_back(o);
}

int HeadFrameFor(float x, float y, int w, int h) {
    const float w2 = w / 2, h2 = h / 2;
    // In the column within 128 of centre the frame is 4 when the plate is more than 64 above
    // centre, else 0; left of the column it is 3 above, 2 level, 1 below; right of it 5, 6, 7.
    if (x <= w2 + kHeadZone && x >= w2 - kHeadZone) return y < h2 - kHeadAboveZone ? 4 : 0;
    if (x < w2 - kHeadZone) {
        if (y < h2 - kHeadZone) return 3;
        if (y > h2 + kHeadZone) return 1;
        return 2;
    }
    if (y < h2 - kHeadZone) return 5;
    if (y > h2 + kHeadZone) return 7;
    return 6;
}

void StartGame(GameRun& run) {
    gGame.GameScore = 0;
    gGame.GameObjects.clear();
    // Four plates exist before the first frame; Spawn later adds back one a frame while fewer are
    // counted.
    for (int i = 0; i < kPlatesKept; ++i) SpawnPlate();
    run.held = nullptr;
    run.orphan = ect();
    run.holding = false;
    run.latch = false;
    run.combo = 0;
    // Sampled here so that the first frame's motion is measured from the current pointer, not from
    // 0.
    run.lastMouseX = MouseX();
    run.lastMouseY = MouseY();
    run.sx = run.sy = 0;
    run.quota = 0;
    run.removals = kRemovalCounterStart;
    // Only Easy gets the tutorial; on any other difficulty the removal counter runs from 7 at
    // once.
    run.tutorial = gGame.Difficulty == kDifficultyEasy ? 1 : kTutorialDone;
    run.endCode = GameEnd::kNone;
    run.headFrame = 0;
}

void RunGameRules(GameRun& run) {
    const int mx = MouseX(), my = MouseY();
    const int dx = mx - run.lastMouseX, dy = my - run.lastMouseY;
    run.lastMouseX = mx;
    run.lastMouseY = my;
    // Each frame sx moves an eighth of the way to the raw delta: a steady 16-pixel move gives 2,
    // then 3.75.
    run.sx -= (run.sx - dx) / kPointerSmoothing;
    run.sy -= (run.sy - dy) / kPointerSmoothing;

    SetScale(kSpriteScale);
    run.plates = run.pickups = run.intruders = 0;
    run.headFrame = 0;
    if (run.tutorial < kTutorialDone) run.removals = kRemovalCounterStart;

    RunObjectPass(run);

    // Restored after the pass for the head sprite that RunGameFrame draws next.
    SetScale(kSpriteScale);
    // Cleared once a frame, after every plate's grab test.
    if (!MouseIsDown(1)) run.latch = false;
    // Each time more than 10 removals gather, the quota grows by difficulty + 1, 1 on Easy and 3
    // on Hard, and the counter restarts at 0, dropping any surplus.
    if (run.removals > kRemovalsPerRise) {
        run.quota += gGame.Difficulty + 1;
        run.removals = 0;
    }
    Spawn(run);
}

GameEnd RunGameFrame(GameRun& run) {
    BeginFrame();
    ResetDrawState();
    DrawBackground();
    RunGameRules(run);
    // Drawn after the objects, on top of them, with its top-left at the centre and the frame a
    // held plate chose, 0 when none.
    DrawSprite(gGameAssets.GameSheet, HalfWidth(), HalfHeight(), run.headFrame);
    DrawScore();
    RunTutorial(run);
    // A quit replaces any end code set this frame, so a quit in the frame of a head hit is filed
    // as a quit.
    if (FramePresent(1) == GameEnd::kQuit) run.endCode = GameEnd::kQuit;
    return run.endCode;
}

void DrawGameOver() {
    const std::string text = "Game Over";
    const int x = HalfWidth(), y = HalfHeight();
    Present(-1);
    SelectFont(gAssets.Fonts[kFontHeadline]);
    auto draw = [&](int r, int g, int b, int dx, int dy) {
        ResetDrawState();
        SetColour(r, g, b, 1);
        DrawTextAligned(x + dx, y + dy, text, kAlignCentre, kAlignCentre);
    };
    // A 7 x 7 block of white copies, then a 5 x 5 block of near-black ones, then the yellow text
    // on top, form a white rim around a dark border.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) draw(255, 255, 255, dx, dy);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) draw(8, 8, 8, dx, dy);
    draw(255, 255, 0, 0, 0);
    Present(-1);
}

Scores MakeGameRecord(const GameRun& run) {
    Scores record;
    record.Score = gGame.GameScore;
    record.Timestamp = MakeTimestamp();
    record.Name = gCore.PlayerName;
    record.GameMode = gGame.Difficulty;
    // 1 only when the game ended by a quit through FramePresent, 0 otherwise.
    record.Quit = run.endCode == GameEnd::kQuit ? 1 : 0;
    return record;
}

void FileGameRecord(const Scores& record) {
    gScores.LocalScores.push_back(record);
    SortScores();
    // Saved at once rather than only at shutdown, so a crash later in the run loses no game. A
    // player who sees nothing would believe the game kept.
    if (!SaveScores()) PostNotice(kScoreNotSavedNotice, 1);
}

void SetNameEntryScreen(void (*screen)()) { gNameEntryScreen = screen; }

void PlayGame() {
    GameRun run;
    // The screensaver is held off only while a game is played (its pause menu included): the
    // title or a menu left alone may let the screen sleep.
    AllowScreenSaver(false);
    StartGame(run);
    while (RunGameFrame(run) == GameEnd::kNone) {
    }
    DrawGameOver();
    Sleep(kGameOverPauseMs);
    gFrame.PauseState = 0;
    AllowScreenSaver(true);
    // The game is over before its name is asked for, and a window closed at the prompt shuts
    // down from inside it: a stand-in under the current name is listed meanwhile, so that
    // shutdown still saves the game. The record with the entered name then takes its place.
    gScores.LocalScores.push_back(MakeGameRecord(run));
    const auto standIn = std::prev(gScores.LocalScores.end());
    // With no screen installed the first record is removed and one under the same name is filed.
    if (gNameEntryScreen != nullptr) gNameEntryScreen();
    gScores.LocalScores.erase(standIn);
    // MakeGameRecord runs again, so the filed record carries the name just entered and a fresh
    // timestamp.
    FileGameRecord(MakeGameRecord(run));
}
