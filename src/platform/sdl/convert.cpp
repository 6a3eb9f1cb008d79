// Pure conversions used by the SDL host; kept apart so they can be tested without a display.
#include "platform/sdl/convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat {

namespace {
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kFieldSeparator = '|';

struct Size {
    int width, height;
};
// 4:3, then 16:9, then 16:10, each from small to large.
constexpr Size kCommonSizes[] = {
    {800, 600},   {1024, 768},  {1152, 864},  {1280, 960},  {1400, 1050}, {1600, 1200},
    {1920, 1440}, {2048, 1536}, {1280, 720},  {1366, 768},  {1600, 900},  {1920, 1080},
    {2560, 1440}, {3840, 2160}, {1280, 800},  {1440, 900},  {1680, 1050}, {1920, 1200},
    {2560, 1600},
};
}  // namespace

// Copies the reported list, then appends each table size that fits the desktop in both dimensions
// and whose width and height no reported mode has. Added sizes take the desktop's depth and
// refresh. A 1920 x 1080 desktop skips 1920 x 1440 and 2560 x 1440 for height alone.
std::vector<DisplayMode> WithCommonSizes(const std::vector<DisplayMode>& reported,
                                         const DisplayMode& desktop) {
    std::vector<DisplayMode> modes = reported;
    for (const Size& size : kCommonSizes) {
        if (size.width > desktop.width || size.height > desktop.height) continue;
        const bool listed = std::any_of(reported.begin(), reported.end(), [&](const DisplayMode& m) {
            return m.width == size.width && m.height == size.height;
        });
        if (!listed) modes.push_back({size.width, size.height, desktop.depth, desktop.refresh});
    }
    // Stable, so entries of equal width and height, such as reported modes that differ only in
    // refresh or depth, keep their reported order. Otherwise wider comes first, then taller.
    std::stable_sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
    return modes;
}

// Each byte is one code point. Bytes below 0x80 are copied and the rest become two bytes, so 0xE9
// gives 0xC3 0xA9. Twice the input size is therefore the longest possible output.
std::string Latin1ToUtf8(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size() * 2);
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The lead byte's high bits give the sequence length and its low bits start the code point; each
// continuation byte adds six more bits. C3 A9 gives 0xE9 and is kept, while E2 82 AC gives 0x20AC
// and is dropped for being above 255.
std::vector<int> TypedCharsFromUtf8(const std::string& utf8) {
    std::vector<int> out;
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        int code = 0;
        if (lead < 0x80) { length = 1; code = lead; }
        else if ((lead & 0xE0) == 0xC0) { length = 2; code = lead & 0x1F; }
        else if ((lead & 0xF0) == 0xE0) { length = 3; code = lead & 0x0F; }
        else if ((lead & 0xF8) == 0xF0) { length = 4; code = lead & 0x07; }
        else { ++i; continue; }  // a stray continuation byte or an invalid lead
        // A sequence that the end of the string or a byte without the 10 prefix cuts short skips
        // only its lead byte. The following bytes are then read again as possible leads.
        bool whole = i + static_cast<size_t>(length) <= n;
        for (int k = 1; whole && k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) whole = false;
            else code = (code << 6) | (c & 0x3F);
        }
        if (!whole) { ++i; continue; }
        // Overlong forms of ASCII would smuggle in characters ("|") the text rules keep out.
        const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                              (length == 4 && code < 0x10000);
        // The whole sequence is consumed even when its character is dropped. C1 BC decodes to
        // 0x7C, the separator, and falls out as overlong.
        i += static_cast<size_t>(length);
        if (overlong || code > 255 || code == kFieldSeparator) continue;
        out.push_back(code);
    }
    return out;
}

// Negative readings divide by 32768 and positive ones by 32767, so both ends map to exactly -1 and
// 1.
float AxisFraction(int v) {
    const float f = v < 0 ? v / 32768.0f : v / 32767.0f;
    return std::clamp(f, -1.0f, 1.0f);
}

// Bits above 8 are ignored. The table is indexed by dy + 1 and dx + 1, so up with right (hat 3)
// gives 0.125, and no bits give -1.
float HatFraction(int hat) {
    const bool up = hat & 1, right = hat & 2, down = hat & 4, left = hat & 8;
    // Opposite directions together (a broken or odd device) cancel out.
    const int dy = (down ? 1 : 0) - (up ? 1 : 0);
    const int dx = (right ? 1 : 0) - (left ? 1 : 0);
    static constexpr float kTurn[3][3] = {
        // dx = -1    0       1
        {0.875f, 0.0f, 0.125f},   // dy = -1 (up)
        {0.75f, -1.0f, 0.25f},    // dy = 0
        {0.625f, 0.5f, 0.375f},   // dy = 1 (down)
    };
    return kTurn[dy + 1][dx + 1];
}

// A window whose shape is wider than the buffer keeps its full height, with bars left and right;
// otherwise it keeps its full width. A 1920 x 1080 window and an 800 x 600 buffer give width 800 *
// 1080 / 600 = 1440, x 240 and y 0.
Letterbox FitLetterbox(int windowW, int windowH, int bufferW, int bufferH) {
    Letterbox box;
    if (windowW <= 0 || windowH <= 0 || bufferW <= 0 || bufferH <= 0) return box;
    // Compare aspect ratios in 64-bit integers so equal shapes fill exactly.
    if (static_cast<long long>(windowW) * bufferH > static_cast<long long>(windowH) * bufferW) {
        box.height = windowH;
        box.width = static_cast<int>(static_cast<long long>(bufferW) * windowH / bufferH);
    } else {
        box.width = windowW;
        box.height = static_cast<int>(static_cast<long long>(bufferH) * windowW / bufferW);
    }
    box.x = (windowW - box.width) / 2;
    box.y = (windowH - box.height) / 2;
    return box;
}

// With an empty box the point passes through unchanged. With the box above, window x 240 maps to
// 0, x 1680 to 800 (one past the buffer) and x 239 to -1.
void WindowToBuffer(int wx, int wy, int windowW, int windowH, int bufferW, int bufferH, int& bx, int& by) {
    const Letterbox box = FitLetterbox(windowW, windowH, bufferW, bufferH);
    if (box.width <= 0 || box.height <= 0) {
        bx = wx;
        by = wy;
        return;
    }
    // Floor, so the bars left of and above the picture map below 0 rather than onto it.
    bx = static_cast<int>(std::floor(static_cast<double>(wx - box.x) * bufferW / box.width));
    by = static_cast<int>(std::floor(static_cast<double>(wy - box.y) * bufferH / box.height));
}

std::string FormatDateText(const std::tm& t) {
    char text[32];
    const int month = std::clamp(t.tm_mon, 0, 11);
    std::snprintf(text, sizeof text, "%02d %s %04d", t.tm_mday, kMonths[month], t.tm_year + 1900);
    return text;
}

std::string FormatTimeText(const std::tm& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

}  // namespace plat
