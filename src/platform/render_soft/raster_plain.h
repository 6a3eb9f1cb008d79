// The plain quad filler: the rasteriser's rules one pixel at a time, in portable C++. It is the
// software renderer's filler on processors without SSE2 lanes, and the reference the lane code is
// held to bit for bit everywhere else.
#pragma once

#include "platform/render_soft/raster.h"

namespace soft {

// The contract of FillQuad, pixel for pixel the same picture. A trimmed paint fills the whole quad:
// the blends that allow trimming leave a pixel under a clear texel as it was.
void FillQuadPlain(const Surface& target, const plat::QuadVertex corners[4], const plat::QuadPaint& paint,
                   const TextureView* texture, int bandBegin = 0, int bandEnd = 1 << 30);

}  // namespace soft
