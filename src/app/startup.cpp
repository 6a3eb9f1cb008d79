// The start-up sequence of Main, the audio back-end choice and the About page's lines.
#include "app/startup.h"

#include <cctype>
#include <iterator>
#include <string>

#include "app/display.h"
#include "app/shutdown.h"
#include "audio/sfx.h"
#include "core/assets.h"
#include "core/log.h"
#include "core/player_files.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "frame/draw.h"
#include "frame/engine_test.h"
#include "frame/overlay.h"
#include "frame/palette.h"
#include "frame/present.h"
#include "game/game_assets.h"
#include "game/objects.h"
#include "game/play.h"
#include "input/controls.h"
#include "platform/platform.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "screens/name_entry.h"
#include "screens/settings_menu.h"
#include "screens/title.h"

namespace {

// ---- The About page, lines 1-37 ----------------------------------------------------------------
// The maker's and partner's addresses are placeholders on reserved hosts; the font lines name the
// fonts shipped in assets/fonts. Lines stay short enough for the About panel on small displays.
const char* const kAboutLines[] = {
    "A Game by Orrinvale",
    "hearthside.example | orrinvale.example",
    "",
    "-=-=--=-=-=-=-=-=-=-=-",
    "Instructions",
    "",
    "Grab the plates with",
    "the power of your mind,",
    "then throw them towards",
    "the pickups to.. somehow..",
    "collect them..?",
    "..",
    ".. or something...",
    " ",
    "I'll be honest,",
    "the logic isn't all there!",
    "-=-=--=-=-=-=-=-=-=-=-",
    "",
    "Credits",
    "",
    "Game",
    "Made with C++/SDL2/OpenAL/libpng/FreeType",
    "using Orrinvale's Framework",
    "",
    "Graphics",
    "Font : Quicksand by Andrew Paglinawan",
    "Font : Comfortaa by Johan Aakerlund",
    "Font : Roboto Condensed by Christian Robertson",
    "Font : Engadget by John Stracke",
    "All other graphics by Orrinvale",
    "",
    "Music/SFX by Orrinvale",
    "",
    "Additional Sound Effects",
    "created using",
    "assetgen by Orrinvale",
    "tools/assetgen in the source",
};
static_assert(std::size(kAboutLines) == 37);

constexpr const char* kRule = "----------------------------";

constexpr const char* kAlreadyRunningTitle = "Crockery Drift";
constexpr const char* kAlreadyRunningText =
    "The game is already running from this folder.\n"
    "Only one copy at a time can keep the scores and settings,\n"
    "so this one closes: switch to the window of the one that runs.";

// Whether the start of name, upper-cased, is prefix.
bool StartsWithUpper(const std::string& name, const std::string& prefix) {
    if (name.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    return true;
}

// The services of the rooms above that lower ones run: the frame present runs the settings menu
// and the shutdown, a game asks for the name, the settings menu's Apply reopens the display.
void InstallProgramHooks() {
    SetFrameHooks({.settingsMenu = SettingsMenu, .shutdown = Shutdown});
    SetNameEntryScreen(EnterNameScreen);
    SetDisplayReopen(DisplaySetup);
}

void WriteBanner() {
    WriteLog("Orrinvale's Tallyhall Engine");
    WriteLog(kRule);
    WriteLog("Week #" + std::to_string(WeekNumber));
    WriteLog(kRule);
    WriteLog(WindowTitle);
    WriteLog(kRule);
    WriteLog("");
    WriteLog("Loading");
}

}  // namespace

void ResetProcessState() {
    InstallProgramHooks();
    CloseLog();
    ResetSharedState();
    ResetSharedAssets();
    ResetPlayerFiles();
    ResetControls();
    ResetSoundEffects();
    ResetDrawTables();
    ResetPalette();
    ResetFrameState();
    ResetOverlay();
    ResetEngineTest();
    ResetScoreTable();
    ResetScores();
    ResetGame();
    ResetGameAssets();
    ResetSettingsMenu();
    ResetDisplaySetup();
}

void FillAboutLines() {
    gCore.AboutLines[0].clear();
    for (size_t i = 0; i < std::size(kAboutLines); ++i) gCore.AboutLines[i + 1] = kAboutLines[i];
}

void ChooseAudioDriver() {
    if (gCore.AudioDriverLineSeen == 0) {
        bool found = false;
        for (size_t i = 0; i < gCore.AudioDrivers.size(); ++i) {
            const std::string& name = gCore.AudioDrivers[i];
            if (StartsWithUpper(name, "OPENAL") && !found) {
                gCore.Settings[AudioDriverIndex] = int(i);
                found = true;
            }
            if (StartsWithUpper(name, "FREE") && !found) {
                gCore.Settings[AudioDriverIndex] = int(i);
                found = true;
            }
            if (StartsWithUpper(name, "DIRECT")) {
                gCore.Settings[AudioDriverIndex] = int(i);
                found = true;
            }
        }
    }
    WriteLog("Setting Audio Driver");
    const int index = gCore.Settings[AudioDriverIndex];
    // An index from Setup.ini may point past the list; then no driver is selected.
    const std::string name = index >= 0 && index < int(gCore.AudioDrivers.size())
                                 ? gCore.AudioDrivers[index]
                                 : std::string();
    if (!name.empty() && AudioDriverExists(name)) {
        if (!StartsWithUpper(name, "OPENAL") || OpenALAvailable()) SelectAudioDriver(name);
    }
    WriteLog("Set Audio Driver");
    WriteLog("");
}

void Main() {
    InstallProgramHooks();
    SetApplicationTitle(WindowTitle);

    ResetDrawTables();
    FillAboutLines();

    HidePointer();
    gFrame.LastFrameEnd = Millis();

    gDrawing.DrawBudgets[kCountImages] = kDefaultDrawBudget;
    gDrawing.DrawBudgets[kCountGlow] = kDefaultDrawBudget;
    SetDefaultSettings();

    ProbeJoysticks();
    DisableAutoCollect();
    SetDefaultBindings();
    BuildDefaultKey();

    ChangeFolder("Files/");
    // A second copy on the same folder would replace the first one's log at once and, at its end,
    // its settings and scores: it leaves before it has touched anything.
    if (!ClaimCurrentFolder()) {
        ShowMessageBox(kAlreadyRunningTitle, kAlreadyRunningText);
        EndProcess(kAlreadyRunningStatus);
    }
    OpenLog();
    WriteBanner();

    gCore.AudioDrivers = ListAudioDrivers();
    LoadSetup();
    ChooseAudioDriver();
    WriteLog("\tRequested Resolution : " + std::to_string(gCore.Settings[Width]) + "x" +
             std::to_string(gCore.Settings[Height]));
    for (const char* line : {"\tSetup Loaded", "", "Grabbing Previous Scores", ""}) WriteLog(line);

    ChangeFolder(GameFolder());
    gCore.LoadingDeadline = Millis() + kLoadingMinimumMs;
    DisplaySetup();

    gCore.MouseDriven = 1;
    gCore.BadgeCount = 16;
    gFrame.PauseState = 0;
    WriteLog("Finished Loading");

    InitPalette();
    InitPalette();
    StepPalette(1024);
    while (Millis() < gCore.LoadingDeadline) Sleep(1);

    // Posted now, not while loading: the loading frames would age the notices away unseen.
    if (const std::string notice = KeptFilesNotice(); !notice.empty()) PostNotice(notice, 1);
    TellOfMoveOffOpenGL();
    TitleScreen();
    Shutdown();
}
