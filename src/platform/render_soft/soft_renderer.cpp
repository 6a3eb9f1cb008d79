// The software renderer: an ARGB8888 back buffer in memory, textures as CPU pixel arrays, quads
// filled by raster.cpp. Supports every blend mode and both samplings; mipmaps are not built (the
// filtered sampler stands in). With a window it presents through the window surface, scaled and
// letterboxed when the window is larger; without one (the headless twin) Present keeps the frame.
// Quads are queued and filled when something needs the pixels (read-back, texture changes, Flush,
// Present). The fill goes band by band, each band's quads in the order they were drawn; a queue
// with enough to fill is shared with a second thread, kept from one fill to the next, the two
// taking bands until none is left (bands.h). A flush also copies each band into the window surface
// as soon as it is filled, so the present that follows the frame's pacing sleep copies only the
// rows drawn since.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/render_soft/bands.h"
#include "platform/render_soft/raster.h"
#include "platform/renderer.h"
#include "platform/sdl/convert.h"

namespace plat {

namespace {

// Below this many queued quads, or pixels under their bounding boxes, waking the second thread
// costs more than it saves.
constexpr size_t kQuadsWorthASecondThread = 64;
constexpr double kPixelsWorthASecondThread = 65536;
// Rows of a band. Small enough that two threads share a frame evenly however its work lies (a
// 1080-row screen has 17 bands) and that a band stays in one core's cache while its quads blend
// into it; large enough that few quads are set up again for a second band.
constexpr int kBandRows = 64;

soft::QuadFiller gFiller = nullptr;  // set by tests only

struct QueuedQuad {
    QuadVertex corners[4];
    QuadPaint paint;
    int texture;  // 0: solid
};

struct SoftTexture {
    bool live = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

class SoftwareRenderer final : public Renderer {
public:
    ~SoftwareRenderer() override { Close(); }
    const char* Name() const override { return "Software"; }

    bool Open(SDL_Window* window, int width, int height) override {
        Close();
        if (width <= 0 || height <= 0) {
            error_ = "Software renderer: invalid back-buffer size";
            return false;
        }
        back_.assign(size_t(width) * size_t(height), 0xFF000000u);
        width_ = width;
        height_ = height;
        bandQuads_.assign(size_t(BandCount()), {});
        window_ = window;
        if (window_) {
            wrapper_ = SDL_CreateRGBSurfaceWithFormatFrom(back_.data(), width, height, 32, width * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
            if (!wrapper_) {
                error_ = std::string("Software renderer: ") + SDL_GetError();
                Close();
                return false;
            }
            SDL_SetSurfaceBlendMode(wrapper_, SDL_BLENDMODE_NONE);
            // Left to itself SDL backs the window surface with a texture of its own GL renderer,
            // which on Mesa's software GL costs a texture upload and a rasterised quad per frame;
            // the plain X11 image (shared memory where offered) is the cheaper road.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        return true;
    }

    void Close() override {
        helper_.Stop();
        if (wrapper_) SDL_FreeSurface(wrapper_);
        wrapper_ = nullptr;
        staged_ = nullptr;
        window_ = nullptr;
        back_.clear();
        back_.shrink_to_fit();
        textures_.clear();
        DropQueue();
        bandQuads_.clear();
        clearPending_ = false;
        width_ = height_ = 0;
    }

    std::string Error() const override { return error_; }

    int CreateTexture(const uint32_t* argb, int width, int height, bool) override {
        if (width <= 0 || height <= 0) return 0;
        size_t slot = 0;
        while (slot < textures_.size() && textures_[slot].live) ++slot;
        if (slot == textures_.size()) textures_.emplace_back();
        SoftTexture& t = textures_[slot];
        t.live = true;
        t.width = width;
        t.height = height;
        t.pixels.assign(size_t(width) * size_t(height), 0);
        if (argb) std::copy(argb, argb + t.pixels.size(), t.pixels.begin());
        return int(slot) + 1;
    }

    void UpdateTexture(int texture, int x, int y, int width, int height, const uint32_t* argb,
                       int pitchPixels) override {
        SoftTexture* t = Find(texture);
        if (!t || !argb) return;
        FillQueued();
        for (int row = 0; row < height; ++row) {
            const int ty = y + row;
            if (ty < 0 || ty >= t->height) continue;
            for (int col = 0; col < width; ++col) {
                const int tx = x + col;
                if (tx < 0 || tx >= t->width) continue;
                t->pixels[size_t(ty) * size_t(t->width) + size_t(tx)] =
                    argb[size_t(row) * size_t(pitchPixels) + size_t(col)];
            }
        }
    }

    void DestroyTexture(int texture) override {
        SoftTexture* t = Find(texture);
        if (!t) return;
        FillQueued();
        t->live = false;
        t->pixels = {};
    }

    // Every pixel turns opaque black, so whatever is queued would only be painted over: it is
    // dropped, and the black goes into the next fill, where each band is blackened before its quads.
    void Clear() override {
        DropQueue();
        clearPending_ = true;
        NoteChangedRows(0, float(height_));
    }

    void DrawTexturedQuad(int texture, const QuadVertex corners[4], const QuadPaint& paint) override {
        if (!Find(texture)) return;
        Queue(QueuedQuad{{corners[0], corners[1], corners[2], corners[3]}, paint, texture});
    }

    void DrawSolidQuad(const QuadVertex corners[4], const QuadPaint& paint) override {
        Queue(QueuedQuad{{corners[0], corners[1], corners[2], corners[3]}, paint, 0});
    }

    void Flush() override {
        staged_ = nullptr;
        SDL_Surface* screen = WindowToStage();
        if (screen && !gFiller && screen->format->format == wrapper_->format->format && !SDL_MUSTLOCK(screen) &&
            (!queue_.empty() || clearPending_)) {
            // Each band goes to the window as soon as it is filled, by the thread that filled it,
            // while its rows are still in that core's cache.
            copyTo_ = static_cast<uint8_t*>(screen->pixels);
            copyPitch_ = screen->pitch;
            FillQueued();
            copyTo_ = nullptr;
            Staged(screen);
            return;
        }
        FillQueued();
        if (screen && SDL_BlitSurface(wrapper_, nullptr, screen, nullptr) == 0) Staged(screen);
    }

    void ReadPixels(int x, int y, int width, int height, uint32_t* out) override {
        if (!out) return;
        FillQueued();
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                const int sx = x + col, sy = y + row;
                const bool inside = sx >= 0 && sy >= 0 && sx < width_ && sy < height_;
                out[size_t(row) * size_t(width) + size_t(col)] =
                    inside ? back_[size_t(sy) * size_t(width_) + size_t(sx)] : 0xFF000000u;
            }
        }
    }

    void Present(bool) override {
        FillQueued();
        // Software drawing cannot wait for the vertical blank; the caller's pacing stands in.
        if (!window_ || !wrapper_) return;
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen) return;
        MatchWindowFormat(screen->format->format);
        if (screen->w == width_ && screen->h == height_) {
            if (screen != staged_ || screen->format->format != stagedFormat_) {
                SDL_BlitSurface(wrapper_, nullptr, screen, nullptr);
            } else if (changedTop_ < changedBottom_) {
                SDL_Rect rows{0, changedTop_, width_, changedBottom_ - changedTop_};
                SDL_BlitSurface(wrapper_, &rows, screen, &rows);
            }
        } else {
            // The same fit the SDL host maps the pointer through.
            const Letterbox box = FitLetterbox(screen->w, screen->h, width_, height_);
            SDL_Rect fit{box.x, box.y, box.width, box.height};
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            SDL_BlitScaled(wrapper_, nullptr, screen, &fit);
        }
        staged_ = nullptr;
        SDL_UpdateWindowSurface(window_);
    }

private:
    // At 1920x1080 the copy into the window surface takes about a millisecond; made at the flush,
    // before the pacing sleep, it no longer lengthens every frame. Nothing reaches the screen until
    // Present hands the surface over. The window surface the picture can be copied into as it is,
    // or null (no window, or one of another size: the present scales it).
    SDL_Surface* WindowToStage() {
        if (!window_ || !wrapper_) return nullptr;
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen || screen->w != width_ || screen->h != height_) return nullptr;
        MatchWindowFormat(screen->format->format);
        return screen;
    }

    void Staged(SDL_Surface* screen) {
        staged_ = screen;
        stagedFormat_ = screen->format->format;
        changedTop_ = height_;
        changedBottom_ = 0;
    }

    // Every pixel the rasteriser writes is opaque, so the back buffer reads the same as XRGB:
    // seen that way by a window surface of that format, presenting it is a plain copy rather than
    // a conversion of every pixel.
    void MatchWindowFormat(Uint32 windowFormat) {
        const Uint32 wanted =
            windowFormat == SDL_PIXELFORMAT_XRGB8888 ? SDL_PIXELFORMAT_XRGB8888 : SDL_PIXELFORMAT_ARGB8888;
        if (wrapper_->format->format == wanted) return;
        SDL_Surface* seen =
            SDL_CreateRGBSurfaceWithFormatFrom(back_.data(), width_, height_, 32, width_ * 4, wanted);
        if (!seen) return;  // the converting blit still presents
        SDL_SetSurfaceBlendMode(seen, SDL_BLENDMODE_NONE);
        SDL_FreeSurface(wrapper_);
        wrapper_ = seen;
    }

    // Rows top <= y < bottom may change in the next fill: with a picture staged in the window, the
    // present copies them again. A quad fills only rows whose centre lies between its top and
    // bottom, within its trimmed part when it has one.
    void NoteChangedRows(float top, float bottom) {
        if (!staged_) return;
        changedTop_ = std::min(changedTop_, int(std::floor(std::max(top, 0.0f))));
        changedBottom_ = std::max(changedBottom_, int(std::ceil(std::min(bottom, float(height_)))));
    }

    void Queue(const QueuedQuad& q) {
        // The bounding box on the screen, trimmed as the fill trims it: it bounds the rows the
        // fill writes, and so the bands the quad is drawn in.
        QuadVertex trimmed[4];
        const QuadVertex* c = q.texture && q.paint.trimmed && TrimQuad(q.corners, q.paint.visible, trimmed) ? trimmed : q.corners;
        float left = c[0].x, right = c[0].x, top = c[0].y, bottom = c[0].y;
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, c[i].x), right = std::max(right, c[i].x);
            top = std::min(top, c[i].y), bottom = std::max(bottom, c[i].y);
        }
        const float w = std::clamp(right, 0.0f, float(width_)) - std::clamp(left, 0.0f, float(width_));
        const float h = std::clamp(bottom, 0.0f, float(height_)) - std::clamp(top, 0.0f, float(height_));
        if (!(w > 0 && h > 0)) return;
        NoteChangedRows(top, bottom);
        queuedPixels_ += double(w) * double(h);
        const uint32_t index = uint32_t(queue_.size());
        queue_.push_back(q);
        // The quad fills rows whose centre lies in [top, bottom): all of them are in these bands.
        const int firstRow = int(std::floor(std::max(top, 0.0f)));
        const int lastRow = int(std::ceil(std::min(bottom, float(height_)))) - 1;
        const int lastBand = std::min(lastRow, height_ - 1) / kBandRows;
        for (int band = std::max(firstRow, 0) / kBandRows; band <= lastBand; ++band)
            bandQuads_[size_t(band)].push_back(index);
    }

    void DropQueue() {
        queue_.clear();
        for (std::vector<uint32_t>& band : bandQuads_) band.clear();
        queuedPixels_ = 0;
    }

    int BandCount() const { return (height_ + kBandRows - 1) / kBandRows; }

    void FillPlain() {
        if (clearPending_) std::fill(back_.begin(), back_.end(), 0xFF000000u);
        const soft::Surface target = Target();
        for (const QueuedQuad& q : queue_) {
            const SoftTexture* t = q.texture ? Find(q.texture) : nullptr;
            if (q.texture && !t) continue;
            const soft::TextureView view = t ? soft::TextureView{t->pixels.data(), t->width, t->height} : soft::TextureView{};
            gFiller(target, q.corners, q.paint, t ? &view : nullptr, 0, height_);
        }
    }

    // Each pixel sees its band's quads in the order they were drawn, so the picture is the same
    // as filling the quads one by one.
    void FillBand(int band) {
        const int bandBegin = band * kBandRows, bandEnd = std::min(height_, bandBegin + kBandRows);
        if (clearPending_) {
            std::fill(back_.begin() + ptrdiff_t(bandBegin) * width_, back_.begin() + ptrdiff_t(bandEnd) * width_,
                      0xFF000000u);
        }
        const soft::Surface target = Target();
        for (const uint32_t index : bandQuads_[size_t(band)]) {
            const QueuedQuad& q = queue_[index];
            if (q.texture == 0) {
                soft::FillQuad(target, q.corners, q.paint, nullptr, bandBegin, bandEnd);
                continue;
            }
            const SoftTexture* t = Find(q.texture);
            if (!t) continue;
            const soft::TextureView view{t->pixels.data(), t->width, t->height};
            soft::FillQuad(target, q.corners, q.paint, &view, bandBegin, bandEnd);
        }
        if (copyTo_) {
            for (int y = bandBegin; y < bandEnd; ++y)
                std::memcpy(copyTo_ + ptrdiff_t(y) * copyPitch_, &back_[size_t(y) * size_t(width_)], size_t(width_) * 4);
        }
    }

    void FillClaimedBands(uint32_t fill) {
        for (int band; (band = claims_.Claim(fill)) >= 0; claims_.Finished()) FillBand(band);
    }

    void FillQueued() {
        if (queue_.empty() && !clearPending_) return;
        if (gFiller) {
            FillPlain();
        } else {
            // A pending clear is work too: a plain fill, cheaper per pixel than any quad.
            const double pixels = queuedPixels_ + (clearPending_ ? double(width_) * height_ : 0.0);
            const int bands = BandCount();
            const uint32_t fill = claims_.Begin(bands);
            // The helper may wake late, or not at all: the bands it has not taken are filled here.
            static const bool twoCores = std::thread::hardware_concurrency() > 1;
            if ((queue_.size() >= kQuadsWorthASecondThread || pixels >= kPixelsWorthASecondThread) && bands > 1 &&
                twoCores)
                helper_.Wake(fill);
            FillClaimedBands(fill);
            claims_.AwaitAll();
        }
        DropQueue();
        clearPending_ = false;
    }

    SoftTexture* Find(int texture) {
        if (texture < 1 || size_t(texture) > textures_.size()) return nullptr;
        SoftTexture& t = textures_[size_t(texture) - 1];
        return t.live ? &t : nullptr;
    }

    soft::Surface Target() { return soft::Surface{back_.data(), width_, height_, width_}; }

    SDL_Window* window_ = nullptr;
    SDL_Surface* wrapper_ = nullptr;  // the back buffer seen as an SDL surface, for presenting
    std::vector<uint32_t> back_;
    int width_ = 0;
    int height_ = 0;
    std::vector<SoftTexture> textures_;
    std::vector<QueuedQuad> queue_;  // drawn but not yet filled; keeps its capacity across frames
    std::vector<std::vector<uint32_t>> bandQuads_;  // per band, the queued quads over it, in order
    double queuedPixels_ = 0;        // under the queued quads' bounding boxes
    bool clearPending_ = false;      // the next fill blackens the whole back buffer first
    // While a flush fills: the window surface's pixels and pitch, where each band is copied.
    uint8_t* copyTo_ = nullptr;
    int copyPitch_ = 0;
    soft::BandClaims claims_;
    // After everything the bands it fills read, so it is stopped before any of that goes.
    soft::BandHelper helper_{[this](uint32_t fill) { FillClaimedBands(fill); }};
    // The window surface the last flush copied the picture into (none: the next present copies all),
    // its pixel format then, and the rows top <= y < bottom filled since.
    SDL_Surface* staged_ = nullptr;
    Uint32 stagedFormat_ = 0;
    int changedTop_ = 0;
    int changedBottom_ = 0;
    std::string error_;
};

}  // namespace

std::unique_ptr<Renderer> MakeSoftwareRenderer() { return std::make_unique<SoftwareRenderer>(); }

}  // namespace plat

void soft::UseQuadFiller(QuadFiller filler) { plat::gFiller = filler; }
