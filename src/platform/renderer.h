// The drawing back-end interface inside the platform layer. platform/draw.cpp turns the public
// draw calls (state, virtual resolution, image frames, glyphs) into display-pixel quads, so a
// back end only has to fill quads, hold textures, read pixels back and present.
// Implementations: render_soft (the reference), render_gl, render_sdl.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

struct SDL_Window;

namespace plat {

// A corner of a quad in display pixels, with texture coordinates in texels of the texture.
struct QuadVertex {
    float x, y;
    float u, v;
};

// A rectangle of texels, u0 <= u < u1 and v0 <= v < v1, in a texture's texel coordinates.
struct TexelWindow {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct QuadPaint {
    uint8_t r = 255, g = 255, b = 255;  // tint
    float alpha = 1.0f;                  // 0..1
    DrawBlend blend = kBlendAlpha;
    bool filtered = false;               // bilinear sampling
    // With `trimmed`, only the part of a textured quad over `visible` can change the screen: the
    // texels outside it are fully transparent (with the margin filtering reads) and the blend
    // leaves the screen untouched by such texels. A back end may fill that part alone.
    bool trimmed = false;
    TexelWindow visible;
};

// The part of `corners` (a parallelogram whose u runs along corners 0-1 and v along 0-3, as every
// image quad is built) that lies over `window`, into `out`. False when the quad is not of that
// shape, or the window does not cut it, and the whole quad is to be drawn.
inline bool TrimQuad(const QuadVertex corners[4], const TexelWindow& window, QuadVertex out[4]) {
    const QuadVertex& c0 = corners[0];
    const QuadVertex& c1 = corners[1];
    const QuadVertex& c3 = corners[3];
    const float du = c1.u - c0.u, dv = c3.v - c0.v;
    if (du == 0 || dv == 0 || c1.v != c0.v || c3.u != c0.u) return false;
    const float uLo = du > 0 ? c0.u : c1.u, uHi = du > 0 ? c1.u : c0.u;
    const float vLo = dv > 0 ? c0.v : c3.v, vHi = dv > 0 ? c3.v : c0.v;
    // A window that misses the quad leaves a quad of no area, which fills no pixel.
    const float u0 = window.u0 > uLo ? window.u0 : uLo, v0 = window.v0 > vLo ? window.v0 : vLo;
    float u1 = window.u1 < uHi ? window.u1 : uHi, v1 = window.v1 < vHi ? window.v1 : vHi;
    if (u1 < u0) u1 = u0;
    if (v1 < v0) v1 = v0;
    if (u0 == uLo && u1 == uHi && v0 == vLo && v1 == vHi) return false;
    const float us[4] = {du > 0 ? u0 : u1, du > 0 ? u1 : u0, du > 0 ? u1 : u0, du > 0 ? u0 : u1};
    const float vs[4] = {dv > 0 ? v0 : v1, dv > 0 ? v0 : v1, dv > 0 ? v1 : v0, dv > 0 ? v1 : v0};
    for (int i = 0; i < 4; ++i) {
        const float s = (us[i] - c0.u) / du, t = (vs[i] - c0.v) / dv;
        out[i] = QuadVertex{c0.x + s * (c1.x - c0.x) + t * (c3.x - c0.x),
                            c0.y + s * (c1.y - c0.y) + t * (c3.y - c0.y), us[i], vs[i]};
    }
    return true;
}

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* Name() const = 0;

    // Starts drawing into `window` (null on the headless twin, which only the software renderer
    // serves) with a back buffer of width x height pixels. False, with the reason in Error(),
    // when this back end cannot start here.
    virtual bool Open(SDL_Window* window, int width, int height) = 0;
    virtual void Close() = 0;
    virtual std::string Error() const { return {}; }

    // Textures hold 0xAARRGGBB pixels, row by row. Ids start at 1.
    virtual int CreateTexture(const uint32_t* argb, int width, int height, bool mipmapped) = 0;
    virtual void UpdateTexture(int texture, int x, int y, int width, int height,
                               const uint32_t* argb, int pitchPixels) = 0;
    virtual void DestroyTexture(int texture) = 0;

    virtual void Clear() = 0;  // whole back buffer to opaque black
    // Corners in order top-left, top-right, bottom-right, bottom-left of the source rectangle.
    virtual void DrawTexturedQuad(int texture, const QuadVertex corners[4], const QuadPaint& paint) = 0;
    virtual void DrawSolidQuad(const QuadVertex corners[4], const QuadPaint& paint) = 0;

    // Back-buffer pixels of this frame as drawn so far, 0xAARRGGBB (alpha as stored).
    virtual void ReadPixels(int x, int y, int width, int height, uint32_t* out) = 0;
    // Hands the frame's drawing to the device so it can work while the program sleeps.
    virtual void Flush() {}
    // Shows the back buffer; its contents are undefined afterwards.
    virtual void Present(bool waitForVsync) = 0;
};

std::unique_ptr<Renderer> MakeSoftwareRenderer();
std::unique_ptr<Renderer> MakeOpenGLRenderer();
std::unique_ptr<Renderer> MakeSdlRenderer();

}  // namespace plat
