// The software rasteriser's rules written out one pixel at a time with no shortcuts: coverage by
// pixel centre with the top-left rule, the affine texel mapping from corners 0, 1 and 3, nearest
// samples on 16.16 coordinates stepped along the row, bilinear weights in 1/256, and the blends in
// 8-bit integer arithmetic. The lane code of raster.cpp must reproduce it bit for bit; processors
// without those lanes fill through it.
#include "platform/render_soft/raster_plain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/platform.h"

namespace soft {

namespace {

using plat::QuadPaint;
using plat::QuadVertex;

// Divides by 255 with rounding, for products of two 8-bit values; for example 255*255 = 65025
// becomes 65153, plus 254, shifted right by 8, giving 255, and 0 stays 0.
int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// 30000 * 65536 is about 1.97e9, which leaves about 1.8e8 below the int32 limit, room for roughly
// 2700 texels of per-pixel steps along a span.
constexpr float kFixedReach = 30000.0f;  // texel coordinates 16.16 holds with room for a span's steps

// Rounded half away from zero; a NaN reads as 0.
int32_t ToFixed(float texels) {
    // Clamping happens before scaling, so the product always fits; 1.5 texels becomes 98304.
    const double x = double(std::clamp(texels, -kFixedReach, kFixedReach) * 65536.0f);
    if (x >= 0) return int32_t(x + 0.5);
    return x < 0 ? -int32_t(0.5 - x) : 0;
}

int Channel(uint32_t c, int shift) { return int(c >> shift & 0xFF); }

// Mixes two pixels channel by channel with weight w in 1/256: w = 0 gives a, w = 256 gives b, and
// no channel can exceed 255 and spill into the next.
uint32_t Lerp(uint32_t a, uint32_t b, int w) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= uint32_t((Channel(a, shift) * (256 - w) + Channel(b, shift) * w) >> 8) << shift;
    return out;
}

// Writes the blended colour into dst and always leaves it opaque. Masked keeps dst when a is below
// 128, light adds saturating at 255, shade multiplies with dst, and any other mode mixes by a.
void Blend(uint32_t& dst, DrawBlend blend, int r, int g, int b, int a) {
    const int src[3] = {r, g, b};
    const int d[3] = {Channel(dst, 16), Channel(dst, 8), Channel(dst, 0)};
    int out[3];
    for (int i = 0; i < 3; ++i) {
        switch (blend) {
            case kBlendMasked:
                if (a < 128) return;
                out[i] = src[i];
                break;
            case kBlendSolid: out[i] = src[i]; break;
            case kBlendLight: out[i] = std::min(255, d[i] + Div255(src[i] * a)); break;
            case kBlendShade: out[i] = Div255(src[i] * d[i]); break;
            default: out[i] = Div255(src[i] * a + d[i] * (255 - a)); break;
        }
    }
    dst = 0xFF000000u | uint32_t(out[0]) << 16 | uint32_t(out[1]) << 8 | uint32_t(out[2]);
}

}  // namespace

// Every early return below leaves the target untouched.
void FillQuadPlain(const Surface& target, const QuadVertex q[4], const QuadPaint& paint, const TextureView* tex,
                   int bandBegin, int bandEnd) {
    if (!target.pixels || target.width <= 0 || target.height <= 0) return;
    if (tex && (!tex->pixels || tex->width <= 0 || tex->height <= 0)) return;
    constexpr float kLimit = 1.0e7f;
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(q[i].x) < kLimit && std::fabs(q[i].y) < kLimit)) return;
    float area2 = 0;
    // Shoelace sum; a zero area covers no pixel centre.
    for (int i = 0; i < 4; ++i) area2 += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    if (area2 == 0) return;
    // An alpha of 0.5 gives lround(127.5) = 128.
    const int alpha = int(std::lround(std::clamp(paint.alpha, 0.0f, 1.0f) * 255.0f));
    // Stretches a tint of 0..255 to 0..256, so 255 becomes 256 and (c * 256) >> 8 returns c
    // unchanged.
    const int tint[3] = {paint.r + (paint.r >> 7), paint.g + (paint.g >> 7), paint.b + (paint.b >> 7)};

    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, u00 = 0, v00 = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool blit = false;
    int blitDx = 0, blitDy = 0;
    // Nearest coordinates count from texel 0, or from the rectangle's corner on sheets larger than
    // 16.16 fixed point reaches.
    int originX = 0, originY = 0;
    if (tex) {
        const float e1x = q[1].x - q[0].x, e1y = q[1].y - q[0].y, e2x = q[3].x - q[0].x, e2y = q[3].y - q[0].y;
        // Inverts the screen map of edges 0-1 and 0-3 by Cramer's rule to get each texel
        // coordinate's change per screen pixel; corner 2 is never read.
        const float det = e1x * e2y - e1y * e2x;
        if (det == 0) return;
        const float t1u = q[1].u - q[0].u, t1v = q[1].v - q[0].v, t2u = q[3].u - q[0].u, t2v = q[3].v - q[0].v;
        dudx = (e2y * t1u - e1y * t2u) / det;
        dudy = (e1x * t2u - e2x * t1u) / det;
        dvdx = (e2y * t1v - e1y * t2v) / det;
        dvdy = (e1x * t2v - e2x * t1v) / det;
        // The texel coordinate at the centre of screen pixel (0, 0), from which every row and span
        // is stepped.
        u00 = q[0].u + dudx * (0.5f - q[0].x) + dudy * (0.5f - q[0].y);
        v00 = q[0].v + dvdx * (0.5f - q[0].x) + dvdy * (0.5f - q[0].y);
        float uLo = q[0].u, uHi = q[0].u, vLo = q[0].v, vHi = q[0].v;
        for (int i = 1; i < 4; ++i) {
            uLo = std::min(uLo, q[i].u), uHi = std::max(uHi, q[i].u);
            vLo = std::min(vLo, q[i].v), vHi = std::max(vHi, q[i].v);
        }
        // The texel rectangle sampling is clamped to; u from 2 to 5.5 gives columns 2 through 5.
        minX = std::clamp(int(std::floor(uLo)), 0, tex->width - 1);
        maxX = std::clamp(int(std::ceil(uHi)) - 1, minX, tex->width - 1);
        minY = std::clamp(int(std::floor(vLo)), 0, tex->height - 1);
        maxY = std::clamp(int(std::ceil(vHi)) - 1, minY, tex->height - 1);
        if (float(tex->width) > kFixedReach || float(tex->height) > kFixedReach) {
            originX = minX;
            originY = minY;
        }
        // Unit scale, no rotation and texel centres on pixel centres: each pixel copies one texel
        // at a fixed offset, and the span is cut to the rectangle rather than clamped.
        if (dudx == 1 && dvdy == 1 && dudy == 0 && dvdx == 0 && u00 - 0.5f == std::floor(u00 - 0.5f) &&
            v00 - 0.5f == std::floor(v00 - 0.5f)) {
            blit = true;
            blitDx = int(u00 - 0.5f);
            blitDy = int(v00 - 0.5f);
        }
    }
    auto texel = [&](int x, int y) { return tex->pixels[size_t(y) * size_t(tex->width) + size_t(x)]; };

    const bool clockwise = area2 > 0;
    float top = q[0].y, bottom = q[0].y;
    for (int i = 1; i < 4; ++i) top = std::min(top, q[i].y), bottom = std::max(bottom, q[i].y);
    // A row is filled when its centre y + 0.5 lies in [top, bottom); top 2.5 starts at row 2, top
    // 2.6 at row 3.
    const int rowBegin = std::max(bandBegin, int(std::clamp(std::ceil(top - 0.5f), 0.0f, float(target.height))));
    const int rowEnd = std::min(bandEnd, int(std::clamp(std::ceil(bottom - 0.5f), 0.0f, float(target.height))));
    for (int y = rowBegin; y < rowEnd; ++y) {
        const float yc = float(y) + 0.5f;
        float left = -kLimit, right = kLimit;
        for (int i = 0; i < 4; ++i) {
            const QuadVertex& p = q[i];
            const QuadVertex& n = q[(i + 1) % 4];
            // Horizontal edges bound no span and would divide by zero below.
            if (p.y == n.y) continue;
            const bool down = n.y > p.y;
            const QuadVertex& a = down ? p : n;
            const QuadVertex& b = down ? n : p;
            if (yc < a.y || yc > b.y) continue;
            const float x = a.x + (yc - a.y) * ((b.x - a.x) / (b.y - a.y));
            // On a clockwise quad the downward edges are on the right; the test flips both
            // together for the other winding.
            if (down == clockwise) {
                right = std::min(right, x);
            } else {
                left = std::max(left, x);
            }
        }
        // The first pixel whose centre is at or right of the left edge, and the first at or right
        // of the right edge as the exclusive end: a centre on a shared edge belongs to exactly one
        // quad.
        int x0 = int(std::clamp(std::ceil(left - 0.5f), 0.0f, float(target.width)));
        int x1 = int(std::clamp(std::ceil(right - 0.5f), 0.0f, float(target.width)));
        if (blit) {
            x0 = std::max(x0, minX - blitDx);
            x1 = std::min(x1, maxX + 1 - blitDx);
            if (y + blitDy < minY || y + blitDy > maxY) continue;
        }
        const float uRow = u00 + dudy * float(y), vRow = v00 + dvdy * float(y);
        int32_t uf = 0, vf = 0;
        if (x0 < x1) {
            // The fixed-point start is taken at the first pixel of the span and then stepped, so
            // every pixel after it depends on this one rounding.
            uf = ToFixed(uRow + dudx * float(x0) - float(originX));
            vf = ToFixed(vRow + dvdx * float(x0) - float(originY));
        }
        const int32_t du = ToFixed(dudx), dv = ToFixed(dvdx);
        for (int x = x0; x < x1; ++x) {
            uint32_t& dst = target.pixels[size_t(y) * size_t(target.pitch) + size_t(x)];
            if (!tex) {
                Blend(dst, paint.blend, paint.r, paint.g, paint.b, alpha);
                continue;
            }
            uint32_t c;
            if (blit) {
                c = texel(x + blitDx, y + blitDy);
            } else if (!paint.filtered) {
                c = texel(std::clamp((uf >> 16) + originX, minX, maxX), std::clamp((vf >> 16) + originY, minY, maxY));
                // Stepping through unsigned arithmetic wraps instead of overflowing a signed
                // value.
                uf = int32_t(uint32_t(uf) + uint32_t(du));
                vf = int32_t(uint32_t(vf) + uint32_t(dv));
            } else {
                // Subtracting 0.5 puts texel centres on whole numbers, so a value of 3.25 weighs
                // texel 3 by 192/256 and texel 4 by 64/256.
                float fu = uRow + dudx * float(x) - 0.5f, fv = vRow + dvdx * float(x) - 0.5f;
                fu = fu < float(maxX) ? fu : float(maxX);  // a NaN lands on a bound
                fu = fu > float(minX) ? fu : float(minX);
                fv = fv < float(maxY) ? fv : float(maxY);
                fv = fv > float(minY) ? fv : float(minY);
                const int tx = int(fu), ty = int(fv);
                const int wx = int((fu - float(tx)) * 256.0f), wy = int((fv - float(ty)) * 256.0f);
                // At the rectangle's last column or row both taps read the same texel.
                const int tx1 = std::min(tx + 1, maxX), ty1 = std::min(ty + 1, maxY);
                c = Lerp(Lerp(texel(tx, ty), texel(tx1, ty), wx), Lerp(texel(tx, ty1), texel(tx1, ty1), wx), wy);
            }
            // The texel's alpha is scaled by the paint's alpha and its colour by the tint before
            // the blend.
            Blend(dst, paint.blend, (Channel(c, 16) * tint[0]) >> 8, (Channel(c, 8) * tint[1]) >> 8,
                  (Channel(c, 0) * tint[2]) >> 8, Div255(Channel(c, 24) * alpha));
        }
    }
}

}  // namespace soft
