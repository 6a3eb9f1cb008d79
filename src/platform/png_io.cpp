// PNG reading and writing through libpng's classic API: reading because it lets a damaged file's
// cost be bounded, writing because it takes a compression level. Saving goes to a temporary file
// beside the target, renamed over it only when every byte reached the disk.
#include "platform/png_io.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/files_internal.h"

namespace plat {

namespace {

// libpng reports write errors by longjmp, so this function holds no C++ objects that would be
// skipped; everything it needs is prepared by the caller.
bool WritePngStream(FILE* stream, const uint8_t* bytes, int width, int height, bool withAlpha,
                    int level) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, stream);
    png_set_compression_level(png, level);
    // One filter for every row: choosing per row (libpng's default) costs most of the time at
    // high levels for files hardly smaller.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = size_t(width) * (withAlpha ? 4 : 3);
    for (int y = 0; y < height; ++y) png_write_row(png, bytes + size_t(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// What a file decodes to; filled by ReadPngStream, owned by its caller so that nothing with a
// destructor lives in the frame libpng may jump back into.
struct DecodedPng {
    Pixels pixels;
    bool hasAlpha = false;
    std::vector<png_bytep> rows;
};

// libpng's default handlers print to stderr; a broken file is reported by the result alone.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// Decodes into 0xAARRGGBB words. The bounds keep a damaged file from costing more than the
// images the game draws: a header with absurd sides is refused before anything is allocated, a
// chunk claiming gigabytes is refused from its length alone, and every chunk the game never uses
// (text, colour profiles, unknown ones) is skipped unread instead of being buffered.
bool ReadPngStream(FILE* stream, DecodedPng& out) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxDecodedSide, kMaxDecodedSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxKeptChunks);
    // A negative count skips every chunk but IHDR, PLTE, tRNS, IDAT and IEND.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_init_io(png, stream);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (int64_t(width) * int64_t(height) > kMaxImagePixels) png_longjmp(png, 1);
    const int colourType = png_get_color_type(png, info);
    out.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                   png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Every kind of file to 8-bit B, G, R, A bytes: the memory order of 0xAARRGGBB words on a
    // little-endian machine, so rows are decoded straight into the pixel block.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_longjmp(png, 1);

    out.pixels.width = int(width);
    out.pixels.height = int(height);
    out.pixels.argb.resize(size_t(width) * height);
    out.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        out.rows[y] = reinterpret_cast<png_bytep>(&out.pixels.argb[size_t(y) * width]);
    png_read_image(png, out.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    if constexpr (std::endian::native == std::endian::big) {
        for (uint32_t& word : out.pixels.argb) {
            const uint32_t b = word >> 24, g = (word >> 16) & 0xFF, r = (word >> 8) & 0xFF;
            word = (word & 0xFF) << 24 | r << 16 | g << 8 | b;
        }
    }
    return true;
}

}  // namespace

bool DecodePngFile(const std::string& file, Pixels& out, bool& hasAlpha) {
    out = Pixels{};
    hasAlpha = false;
    FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) return false;
    DecodedPng decoded;
    const bool ok = ReadPngStream(stream, decoded);
    std::fclose(stream);
    if (!ok) return false;
    out = std::move(decoded.pixels);
    hasAlpha = decoded.hasAlpha;
    return true;
}

}  // namespace plat

bool SavePixelsAsPng(const Pixels& pixels, const std::string& file, int level) {
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > plat::kMaxImageSide ||
        pixels.height > plat::kMaxImageSide ||
        pixels.argb.size() != size_t(pixels.width) * size_t(pixels.height) || file.empty()) {
        return false;
    }
    bool withAlpha = false;
    for (uint32_t c : pixels.argb) withAlpha = withAlpha || (c >> 24) != 0xFF;
    const size_t channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> bytes(pixels.argb.size() * channels);
    for (size_t i = 0; i < pixels.argb.size(); ++i) {
        const uint32_t c = pixels.argb[i];
        uint8_t* p = &bytes[i * channels];
        p[0] = uint8_t(c >> 16);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c);
        if (withAlpha) p[3] = uint8_t(c >> 24);
    }
    std::string tempName, target;
    const int fd = plat::OpenTemporary(file, tempName, target);
    if (fd < 0) return false;
    // The encoder writes through its own stdio stream on a second descriptor, so the first (and
    // the lock on the temporary file) stays ours until the file is renamed into place.
    const int encoderFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE* stream = encoderFd < 0 ? nullptr : fdopen(encoderFd, "wb");
    if (!stream) {
        if (encoderFd >= 0) close(encoderFd);
        plat::FinishTemporary(fd, tempName, target, false);
        return false;
    }
    bool ok = plat::WritePngStream(stream, bytes.data(), pixels.width, pixels.height, withAlpha,
                                   level < 0 ? 0 : level > 9 ? 9 : level);
    ok = std::fflush(stream) == 0 && ok && !std::ferror(stream);
    ok = std::fclose(stream) == 0 && ok;
    return plat::FinishTemporary(fd, tempName, target, ok);
}

Pixels LoadPixelsFromPng(const std::string& file) {
    Pixels pixels;
    bool hasAlpha = false;
    plat::DecodePngFile(file, pixels, hasAlpha);
    return pixels;
}
