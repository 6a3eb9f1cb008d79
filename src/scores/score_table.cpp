// The high-score tab: ranking, history graph with pruning, scrolling, ranking rows, detail box.
#include "scores/score_table.h"

#include <algorithm>
#include <limits>

#include "core/assets.h"
#include "core/state.h"
#include "frame/draw.h"
#include "platform/platform.h"
#include "scores/timestamp.h"

// Table state that every function here keeps across frames: the rank slots, the hovered or pinned
// record, the graph scroll and the largest shown score.
ScoreTableState gScoreTable;

namespace {

constexpr int kGraphMarkerFrame = 7;  // of IconStrip
constexpr int kRowHeight = 17;
constexpr float kBadgeScale = 0.28f;
constexpr int kBadgeSpacing = 20;
constexpr int kCompleteSlot = 30;  // Best[30] = 1 marks a completed game

struct Selection {
    int gameMode, level, gameFlags;
    bool Matches(const Scores& s) const {
        return s.Level == level && s.GameMode == gameMode && s.GameFlags == gameFlags;
    }
};

bool IsRanked(const Scores* s) {
    for (int k = 1; k <= kRankSlots; ++k)
        if (gScoreTable.RankSlots[k] == s) return true;
    return false;
}

// Where everything of the table sits, from the panel and the virtual screen.
struct Layout {
    int p, b, v, base, top;
};

// The history graph, newest game at the right; deletes the games pruning drops on the way.
void DrawGraphAndPrune(const Layout& l, const Selection& sel) {
    const bool leftDown = MouseIsDown(1);
    int x = l.v - 24 + gScoreTable.GraphScroll;
    int prevX = 0, prevY = 0;
    int n = 0;
    for (auto it = gScores.LocalScores.begin(); it != gScores.LocalScores.end();) {
        Scores& s = *it;
        if (!sel.Matches(s)) {
            ++it;
            continue;
        }
        ++n;
        // A pinned graph entry reselects its record only when nothing earlier this frame took the
        // selection. Pin values from kRowPinBase up belong to the ranking rows.
        if (n == gScoreTable.PinnedEntry && gScoreTable.PinnedEntry < kRowPinBase &&
            gScoreTable.SelectedScore == nullptr)
            gScoreTable.SelectedScore = &s;
        // Past the first kKeptRecentGames matching records in list order, every record outside the
        // rank slots is erased. DrawScoreTable ranks before this walk, so the best scores are
        // spared.
        const bool doomed = n > kKeptRecentGames && !IsRanked(&s);
        if (x > l.p + 1) {
            const int h = MarkerHeight(s.Score);
            const int y = l.base - h;
            SetColour(255.0f - h, 255, 80, 1);
            DrawSprite(gAssets.IconStrip, x - 8, y - 8, kGraphMarkerFrame);
            SetColour(255, 80.0f + h, 80);
            // prevY stays 0 until the first marker is drawn, so that marker gets no connecting
            // line.
            if (prevY != 0) DrawLineSegment(x, y, prevX, prevY);
            SetColour(0, 0, 0, 0.3f);
            DrawLineSegment(x - 9, l.base - kGraphHeight, x - 9, l.base - 1);
            prevX = x;
            prevY = y;
            if (MouseOver(x - 9, l.base - kGraphHeight, 19, kGraphHeight)) {
                gScoreTable.SelectedScore = &s;
                if (leftDown && n < kRowPinBase) gScoreTable.PinnedEntry = n;
            }
            if (gScoreTable.SelectedScore == &s) {
                SetColour(255, 255, 255, 0.3f);
                DrawFilledRect(x - 9, l.base - kGraphHeight, 19, kGraphHeight);
            }
            x -= kGraphColumnWidth;
        }
        if (gScoreTable.SelectedScore == &s && leftDown && n < kRowPinBase)
            gScoreTable.PinnedEntry = n;
        if (doomed) {
            // The detail box must never show a record that no longer exists.
            if (gScoreTable.SelectedScore == &s) gScoreTable.SelectedScore = nullptr;
            it = gScores.LocalScores.erase(it);
        } else {
            ++it;
        }
    }
}

// Resting on the left zone brings older games into view, on the right zone newer ones.
void ScrollGraph(const Layout& l) {
    // For each frame the pointer rests in a zone, the scroll moves by one kGraphScrollStep within
    // 0 to kGraphScrollMax. A larger scroll shifts every column to the right.
    if (MouseOver(l.v - l.b - 32, l.base - kGraphHeight, 64, kGraphHeight) &&
        gScoreTable.GraphScroll < kGraphScrollMax)
        gScoreTable.GraphScroll =
            std::min(gScoreTable.GraphScroll + kGraphScrollStep, kGraphScrollMax);
    if (MouseOver(l.v - 32, l.base - kGraphHeight, 62, kGraphHeight) && gScoreTable.GraphScroll > 0)
        gScoreTable.GraphScroll = std::max(gScoreTable.GraphScroll - kGraphScrollStep, 0);
}

// Row k sits kRowHeight * (k - 1) below the top. Hovering a row selects its record, and a click
// pins it as kRowPinBase + k. Because the rows run after the graph, a row hover overrides a graph
// hover.
void DrawRankingRows(const Layout& l) {
    const bool leftDown = MouseIsDown(1);
    SelectFont(gAssets.Fonts[kFontNotice]);
    for (int k = 1; k <= kRankSlots; ++k) {
        Scores* s = gScoreTable.RankSlots[k];
        if (s == nullptr) continue;
        if (gScoreTable.PinnedEntry == kRowPinBase + k && gScoreTable.SelectedScore == nullptr)
            gScoreTable.SelectedScore = s;
        SetColour(255, 255, 255, 1);
        const int rowY = l.top + kRowHeight * (k - 1);
        if (MouseOver(l.p + 9, rowY, l.b, kRowHeight + 1)) {
            gScoreTable.SelectedScore = s;
            if (leftDown) gScoreTable.PinnedEntry = kRowPinBase + k;
        }
        DrawTextAligned(l.p + 9, rowY, RankingName(s->Name), kAlignStart, kAlignStart);
        DrawTextAligned(l.p + l.b + 1, rowY, RankingScoreText(s->Score), kAlignEnd, kAlignStart);
        if (gScoreTable.SelectedScore == s) {
            SetColour(255, 255, 255, 0.3f);
            DrawFilledRect(l.p + 9, rowY, l.b, kRowHeight);
        }
    }
}

// Fixed offsets above the graph base line place each field. Badge n draws frame n - 1 when bit n
// of Badges is set, 20 pixels right of the badge before it.
void DrawDetailBox(const Layout& l, const Scores& s) {
    SetColour(255, 255, 255, 0.6f);
    DrawFilledRect(l.p + 3, l.base - 719, l.b, 140);
    SelectFont(gAssets.Fonts[kFontOverlayHeading]);
    SetColour(80, 80, 0, 1);
    DrawTextAligned(l.p + 9, l.base - 715, s.Name, kAlignStart, kAlignStart);
    SetColour(0, 0, 80, 1);
    DrawTextAligned(l.p + l.b + 1, l.base - 694, std::to_string(s.Score), kAlignEnd, kAlignStart);
    SelectFont(gAssets.Fonts[kFontDetail]);
    SetColour(0, 80, 0, 1);
    if (s.Best[kCompleteSlot] == 1)
        DrawTextAligned(l.p + 9, l.base - 669, "Complete!", kAlignStart, kAlignCentre);
    SetColour(0, 0, 0, 1);
    SelectFont(gAssets.Fonts[kFontNotice]);
    DrawTextAligned(l.p + 9, l.base - 583, FormatDate(s.Timestamp) + ", " + FormatClock(s.Timestamp),
                    kAlignStart, kAlignEnd);
    SetScale(kBadgeScale);
    SetColour(255, 255, 255, 1);
    for (int n = 1; n <= gCore.BadgeCount; ++n) {
        SetDrawAlpha(1);
        if (BitIsSet(s.Badges, n))
            DrawSprite(gAssets.BadgeImages, l.p + 11 + kBadgeSpacing * (n - 1), l.base - 629,
                       n - 1);
    }
    SetScale(1);
}

}  // namespace

void ResetScoreTable() { gScoreTable = {}; }

// Bits count from 1 at the lowest, and an out-of-range n gives 0. The unsigned shift lets n = 32
// read the sign bit. BitIsSet(5, 3) shifts 5 right by 2 and returns 1.
int BitIsSet(int32_t value, int n) {
    if (n < 1 || n > 32) return 0;
    return (static_cast<uint32_t>(value) >> (n - 1)) & 1u;
}

// Rebuilds the slots by insertion in list order. With slots holding 300 and 200, a 250 takes slot
// 2 and pushes 200 down, and an equal score never moves above one already placed. When the slots
// are full, a score no higher than the last is skipped, and each insertion drops the last slot's
// record.
void RankScores(int gameMode, int level, int gameFlags) {
    const Selection sel{gameMode, level, gameFlags};
    std::fill(std::begin(gScoreTable.RankSlots), std::end(gScoreTable.RankSlots), nullptr);
    gScoreTable.MaxShownScore = 0;
    for (Scores& s : gScores.LocalScores) {
        if (!sel.Matches(s)) continue;
        if (s.Score > gScoreTable.MaxShownScore)
            gScoreTable.MaxShownScore = static_cast<int32_t>(static_cast<uint32_t>(s.Score));
        // Slots stay filled from 1 without gaps, so the first slot that is empty or holds a
        // strictly lower score is where this one goes: equal scores keep the newer game above.
        int pos = 0;
        for (int k = 1; k <= kRankSlots && pos == 0; ++k)
            if (gScoreTable.RankSlots[k] == nullptr || gScoreTable.RankSlots[k]->Score < s.Score)
                pos = k;
        if (pos == 0) continue;
        for (int k = kRankSlots; k > pos; --k)
            gScoreTable.RankSlots[k] = gScoreTable.RankSlots[k - 1];
        gScoreTable.RankSlots[pos] = &s;
    }
    // With no matching record, or none above 0, the maximum becomes 1, so MarkerHeight never
    // divides by zero.
    if (gScoreTable.MaxShownScore == 0) gScoreTable.MaxShownScore = 1;
}

// Height is score * kGraphHeight / MaxShownScore, so the highest matching score reaches full graph
// height and half of it reaches half. The clamp to half the int32 range leaves room for the pixel
// arithmetic the callers do.
int32_t MarkerHeight(int64_t score) {
    // Hand-edited scores may be huge or negative: compute wide, then keep it an int.
    const int32_t divisor = gScoreTable.MaxShownScore == 0 ? 1 : gScoreTable.MaxShownScore;
    const __int128 h = static_cast<__int128>(score) * kGraphHeight / divisor;
    constexpr int32_t kLimit = std::numeric_limits<int32_t>::max() / 2;
    return static_cast<int32_t>(std::clamp<__int128>(h, -kLimit, kLimit));
}

std::string RankingName(const std::string& name) { return name.substr(0, kRankingNameLength); }

// Pads with kRankingScoreDigits zeros and keeps that many characters from the right. Short scores
// gain leading zeros, and longer ones keep only their lowest digits.
std::string RankingScoreText(int64_t score) {
    const std::string padded = std::string(kRankingScoreDigits, '0') + std::to_string(score);
    return padded.substr(padded.size() - kRankingScoreDigits);
}

// Ranks on every call so the slots always match the given mode, level and flags, but drawing and
// pruning happen only when visible is exactly 1. The selection is cleared first, then the graph,
// the scroll zones and the rows may set it, and the detail box shows whatever remains.
void DrawScoreTable(int panelX, int panelWidth, int gameMode, int level, int gameFlags,
                    int visible) {
    RankScores(gameMode, level, gameFlags);
    if (visible != 1) return;

    const int base = gCore.VirtualHeight - 10;
    const Layout l{panelX, panelWidth, gCore.VirtualWidth, base, base - 579};
    SetScale(1);
    ResetDrawState();
    SetColour(0, 0, 0, 0.6f);
    DrawFilledRect(l.p + 7, base - 583, l.b + 2, 575);
    SetColour(0, 0, 80, 1);
    DrawLineSegment(l.p + 7, base - kGraphHeight, l.v - 8, base - kGraphHeight);
    gScoreTable.SelectedScore = nullptr;

    DrawGraphAndPrune(l, Selection{gameMode, level, gameFlags});
    ScrollGraph(l);
    DrawRankingRows(l);
    if (gScoreTable.SelectedScore != nullptr) DrawDetailBox(l, *gScoreTable.SelectedScore);
}
