// Points pop-ups and notices: the two lists, posting to them, and their per-frame ageing and
// drawing.
#include "frame/overlay.h"

#include <algorithm>
#include <string>

#include "core/assets.h"
#include "core/state.h"
#include "frame/draw.h"
#include "platform/platform.h"

OverlayState gOverlay;

namespace {

// Laid out for the notice font at the height it has on a large display (16 units): the lowest box
// ends at the bottom edge and the next one overlaps it by 2 units.
constexpr int kNoticeLineStep = 14;
constexpr int kNoticeBottomOffset = 16;
constexpr float kPopupRise = 0.25f;  // pixels a frame

}  // namespace

void PostNotice(const std::string& text, int c) {
    ment notice;
    notice.txt = text;
    notice.c = c;
    gOverlay.Notices.push_back(notice);
}

void PostPointPopup(int points, int x, int y, int r, int g, int b) {
    ore popup;
    popup.n = points;
    popup.x = float(x);
    popup.y = float(y);
    popup.t = kPopupFrames;
    popup.r = r;
    popup.g = g;
    popup.b = b;
    gOverlay.PointPopups.push_back(popup);
}

void DrawPointPopups() {
    SelectFont(gAssets.Fonts[kFontNotice]);
    ResetDrawState();
    for (auto it = gOverlay.PointPopups.begin(); it != gOverlay.PointPopups.end();) {
        it->t -= 1;
        it->y -= kPopupRise;
        SetColour(it->r, it->g, it->b, float(it->t) / kPopupFrames);
        DrawTextAligned(int(it->x), int(it->y), std::to_string(it->n), kAlignCentre, kAlignCentre);
        it = it->t <= 0 ? gOverlay.PointPopups.erase(it) : std::next(it);
    }
}

void DrawNotices() {
    SelectFont(gAssets.Fonts[kFontNotice]);
    // A font's line (ascent and descent) can be taller than the 16 units laid out for, and is far
    // taller on small displays, which load the font larger to stay legible once scaled down: the
    // stack rises and spreads by as much, or the lowest line would be cut by the screen's edge and
    // each notice would cover most of the one below.
    const int boxHeight = TextHeightOf();
    const int bottomOffset = std::max(kNoticeBottomOffset, boxHeight);
    const int lineStep = std::max(kNoticeLineStep, boxHeight - (kNoticeBottomOffset - kNoticeLineStep));
    int y = gCore.VirtualHeight - bottomOffset;
    for (auto it = gOverlay.Notices.begin(); it != gOverlay.Notices.end();) {
        it->tick += 1;
        const bool fresh = it->tick < kNoticeHighlightFrames;
        if (fresh) SetColour(255, 255, 0, 0.7f); else SetColour(0, 0, 0, 0.7f);
        DrawFilledRect(0, y, TextWidthOf(it->txt), TextHeightOf());
        if (fresh) SetColour(0, 0, 0, 1.0f); else SetColour(255, 255, 255, 1.0f);
        DrawTextAligned(0, y, it->txt, kAlignStart, kAlignStart);
        y -= lineStep;
        it = it->tick >= kNoticeFrames ? gOverlay.Notices.erase(it) : std::next(it);
    }
}

void ResetOverlay() { gOverlay = {}; }
