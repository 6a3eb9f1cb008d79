// PNG files to and from pixel blocks (libpng), shared by images.cpp and the public
// SavePixelsAsPng/LoadPixelsFromPng. Any bytes at all in a file give a result or a clean failure.
#pragma once

#include <string>

#include "platform/platform.h"

namespace plat {

// Largest image accepted, so a hostile header cannot ask for gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(32) * 1024 * 1024;
// Bounds on reading a file. The game's images are a few hundred pixels on a side; a file's side
// may be larger than any of them by far, but not larger than a texture a display can hold.
constexpr int kMaxDecodedSide = 8192;
// No chunk the reader keeps comes near this (a palette is 768 bytes; image data is read in
// pieces whatever its length), so a larger length can only be damage.
constexpr int kMaxChunkBytes = 8 * 1024 * 1024;
constexpr int kMaxKeptChunks = 64;

// Decodes into 0xAARRGGBB. hasAlpha tells whether the file carried transparency (an alpha
// channel or a transparent colour). False, with `out` empty, when the file is unreadable.
bool DecodePngFile(const std::string& file, Pixels& out, bool& hasAlpha);

}  // namespace plat
