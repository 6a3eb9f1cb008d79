// Screenshots (F11): the back buffer saved as an opaque PNG in "Files/". Started by FramePresent.
#pragma once

#include <string>

// Saves the back buffer as an opaque PNG at level 9 in "Files/", logs it and posts a notice.
// Expects the game folder to be current, and leaves the current folder as it found it.
void TakeScreenshot();
// text without the characters a file name must not carry: # ' , ` . \ / : | * ? "
std::string CleanFileName(const std::string& text);
// The screenshot's file name for the platform's current date and time.
std::string ScreenshotFileName();
