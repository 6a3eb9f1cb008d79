// The software renderer's rasteriser: fills one convex quad of a back buffer, solid or textured,
// with the five blend modes of platform.h. Pure CPU code on caller-owned pixels, no SDL.
#pragma once

#include <cstdint>

#include "platform/renderer.h"

namespace soft {

// Pixels the rasteriser writes: 0xAARRGGBB, `pitch` pixels from one row to the next.
struct Surface {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

struct TextureView {
    const uint32_t* pixels = nullptr;  // 0xAARRGGBB, rows of `width`
    int width = 0;
    int height = 0;
};

// Fills the quad whose corners are given in order (either winding). Coverage follows pixel centres
// and the top-left rule, so quads sharing an edge leave neither gaps nor doubly drawn pixels.
// Texture coordinates map affinely from corners 0, 1 and 3 (our quads are parallelograms) and are
// clamped to the texel rectangle the corners span, so a frame never bleeds into its neighbour.
// `texture` null draws the paint's colour.
// Only rows bandBegin <= y < bandEnd are touched, so disjoint bands can be filled at once.
// A paint marked `trimmed` fills only the quad's part over its visible texels (renderer.h),
// with the very pixels the whole quad gives there.
void FillQuad(const Surface& target, const plat::QuadVertex corners[4], const plat::QuadPaint& paint,
              const TextureView* texture, int bandBegin = 0, int bandEnd = 1 << 30);

// Twice the signed area of the quad, positive when its corners run clockwise on the y-down screen.
float TwiceArea(const plat::QuadVertex corners[4]);

// A quad filler of FillQuad's contract, FillQuadPlain (raster_plain.h) for one. Tests hand the
// software renderer the plain one to compare whole screens with: it then fills every queued quad
// through it, whole, on one thread, until handed null.
using QuadFiller = void (*)(const Surface& target, const plat::QuadVertex corners[4],
                            const plat::QuadPaint& paint, const TextureView* texture, int bandBegin,
                            int bandEnd);
void UseQuadFiller(QuadFiller filler);

// Processors with 256-bit integer lanes fill some spans eight pixels at a time; tests turn that
// off (false) to check the four-pixel code those processors otherwise never run.
void UseWideLanes(bool allowed);

}  // namespace soft
