// The software renderer: an ARGB8888 back buffer in memory, textures as CPU pixel arrays, quads
// filled by raster.cpp. Supports every blend mode and both samplings; mipmaps are not built (the
// filtered sampler stands in). With a window it presents through the window surface, scaled and
// letterboxed when the window is larger; without one (the headless twin) Present keeps the frame.
// Quads are queued and filled when something needs the pixels (read-back, texture changes, Flush,
// Present); a queue with enough to fill is filled by two threads, each owning half the rows, joined
// before return. A flush also copies the picture into the window surface, so the present that
// follows the frame's pacing sleep copies only the rows drawn since.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/render_soft/raster.h"
#include "platform/renderer.h"
#include "platform/sdl/convert.h"

namespace plat {

namespace {

// Below this many queued quads, or pixels under their bounding boxes, a second thread costs
// more than it saves: starting and joining one is worth some tens of thousands of pixels.
constexpr size_t kQuadsWorthASecondThread = 64;
constexpr double kPixelsWorthASecondThread = 65536;
constexpr int kRowsWorthASecondThread = 64;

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
        if (wrapper_) SDL_FreeSurface(wrapper_);
        wrapper_ = nullptr;
        staged_ = nullptr;
        window_ = nullptr;
        back_.clear();
        back_.shrink_to_fit();
        textures_.clear();
        queue_.clear();
        queuedPixels_ = queuedWork_ = 0;
        rowSteps_.clear();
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
    // dropped, and the black goes into the next fill, where each thread blackens its own band.
    void Clear() override {
        queue_.clear();
        queuedPixels_ = queuedWork_ = 0;
        std::fill(rowSteps_.begin(), rowSteps_.end(), 0.0f);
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
        FillQueued();
        StageInWindow();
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
    // At 1920x1080 the copy into the window surface takes about a millisecond; made here, before
    // the pacing sleep, it no longer lengthens every frame. Nothing reaches the screen until
    // Present hands the surface over.
    void StageInWindow() {
        staged_ = nullptr;
        if (!window_ || !wrapper_) return;
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen || screen->w != width_ || screen->h != height_) return;
        MatchWindowFormat(screen->format->format);
        if (SDL_BlitSurface(wrapper_, nullptr, screen, nullptr) != 0) return;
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
        queue_.push_back(q);
        // The bounding box on the screen, trimmed as the fill trims it: it bounds the rows the
        // fill writes, and is a fair guess at its work.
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
        // The work on each row it spans, as steps at its first row and past its last: its share
        // of the screen spread evenly over those rows (a turned stripe's box is mostly empty),
        // weighted by how dear a pixel is to fill.
        const float boxArea = (right - left) * (bottom - top);
        const float area = std::fabs(soft::TwiceArea(c)) * 0.5f;
        const float cost = q.texture == 0 ? 1.0f : q.paint.filtered ? 4.0f : 2.0f;
        const float perRow = boxArea > 0 ? cost * area * (w / (right - left)) / (bottom - top) : 0.0f;
        rowSteps_.resize(size_t(height_) + 1);
        rowSteps_[size_t(std::clamp(top, 0.0f, float(height_)))] += perRow;
        rowSteps_[size_t(std::ceil(std::clamp(bottom, 0.0f, float(height_))))] -= perRow;
        queuedWork_ += double(perRow) * double(h);
    }

    // The row that splits the queued fill in halves of about equal work, so neither thread waits
    // long for the other: the visible parts of a screen often gather in its lower half.
    int BalancedSplit() {
        double width = 0, done = 0;
        const double half = queuedWork_ / 2;
        int split = height_ / 2;
        for (int y = 0; y < height_; ++y) {
            width += double(rowSteps_[size_t(y)]);
            done += width;
            if (done >= half) {
                split = y + 1;
                break;
            }
        }
        // A band of a few rows is no use to anyone.
        return std::clamp(split, height_ / 8, height_ - height_ / 8);
    }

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

    void FillBand(int bandBegin, int bandEnd) {
        if (clearPending_) {
            std::fill(back_.begin() + ptrdiff_t(bandBegin) * width_, back_.begin() + ptrdiff_t(bandEnd) * width_,
                      0xFF000000u);
        }
        const soft::Surface target = Target();
        for (const QueuedQuad& q : queue_) {
            if (q.texture == 0) {
                soft::FillQuad(target, q.corners, q.paint, nullptr, bandBegin, bandEnd);
                continue;
            }
            const SoftTexture* t = Find(q.texture);
            if (!t) continue;
            const soft::TextureView view{t->pixels.data(), t->width, t->height};
            soft::FillQuad(target, q.corners, q.paint, &view, bandBegin, bandEnd);
        }
    }

    // Each pixel sees the quads in the order they were drawn whichever thread fills it, so the
    // picture is the same as filling them one by one.
    void FillQueued() {
        if (queue_.empty() && !clearPending_) return;
        // A pending clear is work too: a plain fill, cheaper per pixel than any quad.
        const double pixels = queuedPixels_ + (clearPending_ ? double(width_) * height_ : 0.0);
        if (clearPending_ && !rowSteps_.empty()) {
            rowSteps_[0] += 0.25f * float(width_);
            queuedWork_ += 0.25 * double(width_) * height_;
        }
        const int split = rowSteps_.empty() ? height_ / 2 : BalancedSplit();
        queuedPixels_ = queuedWork_ = 0;
        rowSteps_.assign(rowSteps_.size(), 0.0f);
        if (gFiller) {
            FillPlain();
            queue_.clear();
            clearPending_ = false;
            return;
        }
        if ((queue_.size() >= kQuadsWorthASecondThread || pixels >= kPixelsWorthASecondThread) &&
            height_ >= kRowsWorthASecondThread && std::thread::hardware_concurrency() > 1) {
            try {
                std::thread lower([this, split] { FillBand(split, height_); });
                FillBand(0, split);
                lower.join();
                queue_.clear();
                clearPending_ = false;
                return;
            } catch (const std::system_error&) {
                // No thread to be had: fill everything here.
            }
        }
        FillBand(0, height_);
        queue_.clear();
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
    double queuedPixels_ = 0;        // under the queued quads' bounding boxes
    double queuedWork_ = 0;          // their estimated fill work, in solid-pixel units
    std::vector<float> rowSteps_;    // changes of that work per row from one row to the next
    bool clearPending_ = false;      // the next fill blackens the whole back buffer first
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
