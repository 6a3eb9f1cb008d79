// The drawing helpers: framework draw state over the platform's, counted sprites, the backdrop and
// the title banner.
#include "frame/draw.h"

#include <algorithm>
#include <cmath>

#include "core/assets.h"
#include "core/state.h"
#include "frame/palette.h"
#include "frame/present.h"
#include "platform/platform.h"

DrawingState gDrawing;

namespace {

// Slots 11 to 19 are never zeroed by BeginFrame.
constexpr int kFrameCountedSlots = 10;  // BeginFrame zeroes slots 1..10
constexpr float kBackdropEase = 16;     // each frame closes 1/16 of the gap
constexpr float kBackdropSnap = 0.005f;
constexpr float kBackdropAngle = -45;
constexpr int kStripeStep = 10;         // rows of the loop; stripes are 3 times further apart
constexpr float kStripeSpacing = 3;
constexpr float kStripeHeight = 30;
constexpr float kStripeLeft = -100;
constexpr float kStripeOverhang = 1800;  // turned by 45 degrees they must still cross the screen
constexpr int kStripeFirstBrightness = 25;
constexpr float kBannerBandSlide = 94;
constexpr float kBannerTextSlide = 64;
constexpr float kBannerFade = 16;

// Platform blend mode for each framework code 0..3.
constexpr DrawBlend kPlatformBlendOf[4] = {kBlendSolid, kBlendAlpha, kBlendShade, kBlendLight};

}  // namespace

void ResetDrawTables() { gDrawing = {}; }

void BeginFrame() {
    ClearScreen();
    // The range starts at slot 1 and stops before slot 11, so slot 0 is left untouched.
    std::fill(gDrawing.DrawCounts + 1, gDrawing.DrawCounts + 1 + kFrameCountedSlots, 0);
}

void ResetDrawState() {
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1);
    SetBlendMode(kBlendCodeAlpha);
}

void SetColour(float r, float g, float b) {
    // Each channel is clamped and then truncated: 12.7 draws as 12, and 300 draws as 255.
    SetDrawColor(int(Clamp(r, 0, 255)), int(Clamp(g, 0, 255)), int(Clamp(b, 0, 255)));
}

void SetColour(float r, float g, float b, float alpha) {
    SetColour(r, g, b);
    SetDrawAlpha(Clamp(alpha, 0, 1));
}

void SetScale(float sx) { SetDrawScale(sx, sx); }
void SetScale(float sx, float sy) { SetDrawScale(sx, sy); }
void SetRotation(float degrees) { SetDrawRotation(degrees); }

void SetBlendMode(int code) {
    // A code outside 0..3 leaves the current blend as it was.
    if (code < 0 || code > 3) return;
    SetDrawBlend(kPlatformBlendOf[code]);
}

void SetFont(int typeface, int sizeStep) {
    if (typeface < 1 || typeface > 3) typeface = 1;
    if (sizeStep < 0 || sizeStep > 8) sizeStep = 0;
    // The index runs from 0 (typeface 1, step 0) to 28 (typeface 3, step 8); typeface 2 at step 3
    // is entry 13.
    SelectFont(gAssets.FontGrid[(typeface - 1) * 10 + sizeStep]);
}

void DrawTextAligned(int x, int y, const std::string& text, int hAlign, int vAlign) {
    // Integer halving: a text 101 wide centred on x = 200 starts at 150.
    if (hAlign == kAlignCentre) x -= TextWidthOf(text) / 2;
    if (hAlign == kAlignEnd) x -= TextWidthOf(text);
    if (vAlign == kAlignCentre) y -= TextHeightOf() / 2;
    if (vAlign == kAlignEnd) y -= TextHeightOf();
    DrawString(text, float(x), float(y));
}

// Outside slow-system mode the gate is always open; inside it, sprites appear only on frames whose
// SkipFrame is 0.
bool SpriteGateOpen() { return gCore.Settings[SlowSystem] == 0 || gFrame.SkipFrame == 0; }

void DrawSprite(int image, int x, int y, int frame) {
    if (!SpriteGateOpen()) return;
    // The test comes before the increment, so at most DrawBudgets[1] images are drawn per frame;
    // with 50000, the 50001st is skipped.
    if (gDrawing.DrawCounts[kCountImages] >= gDrawing.DrawBudgets[kCountImages]) return;
    float sx = 1, sy = 1;
    GetDrawScale(sx, sy);
    gDrawing.DrawCounts[kCountImages] += 1;
    // The centre is offset by half the scaled size: a 64-pixel image at scale 2 placed at x = 100
    // is drawn centred on 164.
    DrawImageFrame(image, x + ImageWidth(image) * sx / 2, y + ImageHeight(image) * sy / 2, frame);
}

void DrawGlowSprite(int image, int x, int y, int frame, int glowImage, float glowScale,
                    float glowAlpha) {
    if (!SpriteGateOpen()) return;
    float sx = 1, sy = 1;
    GetDrawScale(sx, sy);
    const float alpha = GetDrawAlpha();
    const DrawBlend blend = GetDrawBlend();
    // The centre is taken with the caller's scale, before the halo scale is applied, so the halo
    // shares the image's centre.
    const float cx = x + ImageWidth(image) * sx / 2;
    const float cy = y + ImageHeight(image) * sy / 2;
    // The image and halo budgets are separate; a halo may still be drawn after the image budget is
    // spent.
    if (gDrawing.DrawCounts[kCountImages] < gDrawing.DrawBudgets[kCountImages]) {
        gDrawing.DrawCounts[kCountImages] += 1;
        DrawImageFrame(image, cx, cy, frame);
    }
    SetDrawScale(sx * glowScale, sy * glowScale);
    SetDrawAlpha(alpha * glowAlpha);
    SetBlendMode(kBlendCodeLight);
    if (gDrawing.DrawCounts[kCountGlow] < gDrawing.DrawBudgets[kCountGlow]) {
        gDrawing.DrawCounts[kCountGlow] += 1;
        DrawImageFrame(glowImage != 0 ? glowImage : image, cx, cy, frame);
    }
    // Scale, alpha and blend are put back even when neither draw happened.
    SetDrawScale(sx, sy);
    SetDrawAlpha(alpha);
    SetDrawBlend(blend);
}

float Clamp(float value, float low, float high) {
    // Clamp(5, 10, 0) gives 10: when the bounds cross, both branches return low.
    if (value <= high) return std::max(value, low);
    return high < low ? low : high;
}

bool MouseOver(int x, int y, int w, int h) {
    // The comparisons are strict, so a pointer exactly on an edge is outside.
    return gFrame.FrameMouseX > x && gFrame.FrameMouseY > y && gFrame.FrameMouseX < x + w &&
           gFrame.FrameMouseY < y + h;
}

void DrawBackground() {
    ResetDrawState();
    for (int c = 0; c < 3; ++c) {
        float& tint = gDrawing.BackdropTint[c];
        const float target = gDrawing.BackdropTarget[c];
        // Each call closes a sixteenth of the gap: a tint of 1.0 aiming at 0.2 becomes 0.95, and
        // within 0.005 it snaps to the target.
        tint -= (tint - target) / kBackdropEase;
        if (std::fabs(tint - target) < kBackdropSnap) tint = target;
    }
    int brightness = kStripeFirstBrightness;
    SetRotation(kBackdropAngle);
    // At a virtual height of 960, 97 stripes are drawn with brightness 26 to 122 at y = 0 to 2880;
    // SetColour clamps each product to 255.
    for (int i = 0; i <= gCore.VirtualHeight; i += kStripeStep) {
        brightness += 1;
        SetColour(brightness * gDrawing.BackdropTint[0], brightness * gDrawing.BackdropTint[1],
                  brightness * gDrawing.BackdropTint[2]);
        DrawFilledRect(kStripeLeft, i * kStripeSpacing, gCore.VirtualWidth + kStripeOverhang,
                       kStripeHeight);
    }
    ResetDrawState();
}

void DrawBanner(float x, float y, const std::string& text, float slide, int size, int bandColour,
                int lineColour, int textColour, float alpha) {
    const int w = gCore.VirtualWidth;
    // Fade is 1 at slide 0, 0.5 at slide 8 and 0 at slide 16.
    const float fade = 1 - std::fabs(slide) / kBannerFade;
    int bx = int(x + slide * kBannerBandSlide);
    const int by = int(y);
    SetPaletteColour(bandColour);
    SetDrawAlpha(fade * alpha);
    // The band is twice the screen width, starting one width left of bx, and size * 32 tall
    // centred on by.
    DrawFilledRect(bx - w, by - size * 16, 2 * w, size * 32);

    bx = int(x - slide * kBannerBandSlide);
    SetPaletteColour(lineColour);
    SetDrawAlpha(fade * alpha);
    // The rules are 6 pixels tall and move apart by 4 pixels per unit of slide.
    DrawFilledRect(bx - w, by - size * 19 - slide * 4, 2 * w, 6);
    DrawFilledRect(bx - w, by + size * 13 + slide * 4, 2 * w, 6);

    SetPaletteColour(textColour);
    // The text takes the caller's alpha only; the slide fade does not apply to it.
    SetDrawAlpha(alpha);
    DrawTextAligned(int(x - slide * kBannerTextSlide), by, text, kAlignCentre, kAlignCentre);
}
