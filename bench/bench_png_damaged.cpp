// Reading PNG files: one of the game's own images, and a damaged file as small as a header whose
// text chunk claims 1.2 GB. The damaged one must cost no more than a real image does, or a
// player's broken image file would freeze the start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {

// A valid 16 x 16 header, then a text chunk whose length field says 1,200,000,000 bytes while
// the file ends 42 bytes into it.
const unsigned char kDamagedPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f,
    0xf3, 0xff, 0x61, 0x47, 0x86, 0x8c, 0x00, 0x74, 0x45, 0x58, 0x74, 0x43, 0x6f, 0x6d, 0x6d,
    0x65, 0x6e, 0x74, 0x00, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41,
    0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41,
    0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41};
static_assert(sizeof kDamagedPng == 83);

void BM_DecodeDamagedPng(benchmark::State& state) {
    const std::string file = "/tmp/crockery-bench-damaged.png";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out || std::fwrite(kDamagedPng, 1, sizeof kDamagedPng, out) != sizeof kDamagedPng) {
        state.SkipWithError("cannot write the damaged file");
        if (out) std::fclose(out);
        return;
    }
    std::fclose(out);
    for (auto _ : state) {
        const Pixels pixels = LoadPixelsFromPng(file);
        if (pixels.width != 0) state.SkipWithError("a damaged file must be refused");
    }
    std::remove(file.c_str());
}
BENCHMARK(BM_DecodeDamagedPng)->Unit(benchmark::kMicrosecond);

// The largest image the game loads, for comparison.
void BM_DecodeGamePng(benchmark::State& state) {
    const std::string file = std::string(CD_GAME_DIR) + "/Files/295/gfx.png";
    for (auto _ : state) {
        const Pixels pixels = LoadPixelsFromPng(file);
        if (pixels.width == 0) state.SkipWithError("gfx.png did not load");
        benchmark::DoNotOptimize(pixels.argb.data());
    }
}
BENCHMARK(BM_DecodeGamePng)->Unit(benchmark::kMicrosecond);

}  // namespace
