// The overlay every frame draws over whatever screen runs: points pop-ups (`ore`) rising where
// points were won, and one-line notices (`ment`) in the bottom-left corner.
#pragma once

#include <cstdint>
#include <list>
#include <string>

// A floating points pop-up, rising and fading where the points were won.
struct ore {
    int32_t n = 0;  // the points shown
    float x = 0;    // centre of the text
    float y = 0;    // centre of the text; falls 0.25 a frame
    int32_t t = 0;  // frames left; 120 at creation
    int32_t r = 0, g = 0, b = 0;
};

// A one-line notice shown in the bottom-left corner for three seconds.
struct ment {
    int32_t tick = 0;  // frames shown so far
    std::string txt;
    int32_t c = 0;     // category; posted as 1, never read
};

constexpr int kPopupFrames = 120;
constexpr int kNoticeFrames = 180;
constexpr int kNoticeHighlightFrames = 60;

// Written only here: appended by the two Post functions, aged and dropped by the two Draw ones.
struct OverlayState {
    // Points pop-ups, oldest first; they expire by themselves, and go only with ResetOverlay.
    std::list<ore> PointPopups;
    // Notices, oldest first; they expire by themselves, and go only with ResetOverlay.
    std::list<ment> Notices;
};
extern OverlayState gOverlay;

void PostNotice(const std::string& text, int c);
// Floats `points` up from (x, y) in the colour (r, g, b) for kPopupFrames.
void PostPointPopup(int points, int x, int y, int r, int g, int b);
// Ages and draws every pop-up; FramePresent runs it first thing in every frame.
void DrawPointPopups();
// Ages and draws every notice; FramePresent runs it after its pacing, at scale 1.
void DrawNotices();

// Both lists emptied, as at program start.
void ResetOverlay();
