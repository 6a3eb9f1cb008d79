// Main, the program body: the fixed start-up order up to the title screen, the audio back-end
// choice made from the settings, and the reset that stands for a fresh process.
#pragma once

// Runs the whole program; ends in Shutdown, never returns. The platform must be initialised.
// Ends at once with kAlreadyRunningStatus, having changed nothing in "Files/", when another
// process runs on the same folder.
[[noreturn]] void Main();

// Puts every module's process-wide state back to the values it has before Main runs, and closes
// the log. Tests call it to start a fresh process.
void ResetProcessState();

// Fills AboutLines 1-37 (index 0 stays empty).
void FillAboutLines();
// Picks AudioDriverIndex by name unless Setup.ini named a driver, then selects that driver.
void ChooseAudioDriver();

constexpr int kLoadingMinimumMs = 2500;
constexpr int kAlreadyRunningStatus = 3;
