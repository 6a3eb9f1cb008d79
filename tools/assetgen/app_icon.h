// The application icon the desktop's menus show, drawn at the hicolor theme's usual sizes, and
// once more into Files/Common/ for the game's own window.
#pragma once

#include <string>

#include "raster.h"

namespace gen {

// The size of the copy the game gives its window: sharp in a taskbar and a window switcher.
constexpr int kWindowIconSize = 64;

// One square icon, `size` pixels wide, from a single design.
Canvas DrawAppIcon(int size);
// Writes <folder>/hicolor/NxN/apps/crockery-drift.png for every size; false when one fails.
bool WriteAppIcons(const std::string& folder);

}  // namespace gen
