// Reading and writing Setup.ini: a loose line reader (keys in any letter case, unknown lines
// ignored) and a writer that always produces the same fixed layout.
#include "core/settings_file.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/log.h"
#include "core/player_files.h"
#include "core/state.h"
#include "core/text_number.h"
#include "platform/platform.h"

namespace {

constexpr const char* kSetupFile = "Setup.ini";
constexpr int kStoredBindings = 100;  // entries 0-99 go to the file; 100 is never used
constexpr const char* kSlowSystemLine =
    "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..";

// Only ASCII letters change: the file is Latin-1 and locale-dependent case mapping of bytes
// above 127 would make the same file read differently on different machines.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Strips leading and trailing characters of code below 33, as the field splitter does.
std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) < 33) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) < 33) --last;
    return text.substr(first, last - first);
}


void ReadKeyLine(const std::string& value) {
    // An index field without digits would read as 0 and silently rebind player 1's Up control.
    TextInteger index = ParseInteger(GetField(value, ",", 1));
    if (!index.hasDigits) return;
    int slot = AbsoluteInteger(index.value);
    if (slot < kStoredBindings) gCore.Bindings[slot] = ReadAbsoluteInteger(GetField(value, ",", 2));
}

void ReadSetupLine(const std::string& line) {
    const std::string key = UpperCase(Trimmed(GetField(line, "=", 1)));
    const std::string value = Trimmed(GetField(line, "=", 2));
    const std::string upperValue = UpperCase(value);
    if (key == "AUDIODRIVER") {
        gCore.AudioDriverLineSeen = 1;
        for (size_t i = 0; i < gCore.AudioDrivers.size(); ++i)
            if (gCore.AudioDrivers[i] == value)
                gCore.Settings[AudioDriverIndex] = static_cast<int>(i);
    }
    if (key == "FULLSCREEN" && (upperValue == "TRUE" || upperValue == "ON")) {
        gCore.Settings[Fullscreen] = 1;
        WriteLog("\tSetting to Fullscreen");
    }
    if (key == "GFX ENGINE" || key == "GFXENGINE") {
        if (upperValue == "DX9") {
            gCore.Settings[GfxEngine] = GfxEngineOf(DrawBackend::kSdlRenderer);
            WriteLog("\tDirectX 9 Mode");
        } else if (upperValue == "DX7") {
            gCore.Settings[GfxEngine] = GfxEngineOf(DrawBackend::kSoftware);
            WriteLog("\tDirectX 7 Mode");
        }
    }
    if (key == "WIDTH") gCore.Settings[Width] = ReadAbsoluteInteger(value);
    if (key == "HEIGHT") gCore.Settings[Height] = ReadAbsoluteInteger(value);
    if (key == "ESS") {
        gCore.Settings[SlowSystem] = 1;
        WriteLog("\tAssuming Emergency Slow System values.");
    }
    if (key == "KEY") ReadKeyLine(value);
    if (key == "MASTER") gCore.Settings[MasterVolume] = ReadAbsoluteInteger(value);
    if (key == "SOUND") gCore.Settings[SoundVolume] = ReadAbsoluteInteger(value);
    if (key == "MUSIC") gCore.Settings[MusicVolume] = ReadAbsoluteInteger(value);
}

// The file's lines in their fixed order.
std::vector<std::string> SetupLines() {
    std::vector<std::string> lines;
    lines.push_back("[Graphics]");
    if (gCore.Settings[Fullscreen] == 0) lines.push_back("Fullscreen = False");
    if (gCore.Settings[Fullscreen] == 1) lines.push_back("Fullscreen = True");
    const std::optional<DrawBackend> backend = BackendOfGfxEngine(gCore.Settings[GfxEngine]);
    if (backend == DrawBackend::kOpenGL) lines.push_back("GFX Engine = OpenGL");
    if (backend == DrawBackend::kSdlRenderer) lines.push_back("GFX Engine = DX9");
    if (backend == DrawBackend::kSoftware) lines.push_back("GFX Engine = DX7");
    lines.push_back("Width=" + std::to_string(gCore.Settings[Width]));
    lines.push_back("Height=" + std::to_string(gCore.Settings[Height]));
    if (gCore.Settings[SlowSystem] == 1) lines.push_back(kSlowSystemLine);
    lines.push_back("");
    lines.push_back("[Audio]");
    lines.push_back("Master = " + std::to_string(gCore.Settings[MasterVolume]));
    lines.push_back("Sound = " + std::to_string(gCore.Settings[SoundVolume]));
    lines.push_back("Music = " + std::to_string(gCore.Settings[MusicVolume]));
    // With no listed driver at that index (no audio device at all) the line is left out rather
    // than written empty: an empty name read back would still count as a choice and stop the
    // next run from picking a driver by itself.
    int driver = gCore.Settings[AudioDriverIndex];
    if (driver >= 0 && driver < static_cast<int>(gCore.AudioDrivers.size()))
        lines.push_back("AudioDriver = " + gCore.AudioDrivers[driver]);
    for (const std::string& name : gCore.AudioDrivers) lines.push_back("; AudioDriver = " + name);
    lines.push_back("");
    lines.push_back("[Controls]");
    for (int i = 0; i < kStoredBindings; ++i)
        if (gCore.Bindings[i] > 0)
            lines.push_back("Key=" + std::to_string(i) + "," + std::to_string(gCore.Bindings[i]));
    return lines;
}

// The last component of a folder path, without trailing slashes.
std::string LastFolderName(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void LoadSetup() {
    gCore.AudioDriverLineSeen = 0;
    const int stream = OpenPlayerFile(kSetupFile);
    if (stream == 0) return;
    WriteLog("\tReading Setup File");
    // A file that breaks off part way may end in half a line ("Width=12" of "Width=1280"), so
    // none of it is trusted then: the run goes on with what it had before reading.
    int settingsBefore[std::size(gCore.Settings)];
    int bindingsBefore[std::size(gCore.Bindings)];
    std::copy(std::begin(gCore.Settings), std::end(gCore.Settings), settingsBefore);
    std::copy(std::begin(gCore.Bindings), std::end(gCore.Bindings), bindingsBefore);
    // At least one line is handled, so an empty file still reads as one empty line.
    do {
        ReadSetupLine(ReadTextLine(stream));
    } while (!AtEndOfStream(stream));
    if (ClosePlayerFile(stream, kSetupFile)) return;
    std::copy(std::begin(settingsBefore), std::end(settingsBefore), gCore.Settings);
    std::copy(std::begin(bindingsBefore), std::end(bindingsBefore), gCore.Bindings);
    gCore.AudioDriverLineSeen = 0;
}

void WriteSetup() {
    // The file belongs beside Debug.txt, one folder above the game folder. When start-up found no
    // game folder we are already there; stepping up regardless would put the file where the
    // next start never looks and leave the current folder one level too high.
    const std::string before = CurrentFolder();
    const std::string gameFolderName = LastFolderName(GameFolder());
    const bool inGameFolder = before.empty() || LastFolderName(before) == gameFolderName;
    if (inGameFolder) ChangeFolder("..");

    SavePlayerFile(kSetupFile, SetupLines());

    if (!inGameFolder) return;
    if (before.empty() || !ChangeFolder(before)) ChangeFolder(GameFolder());
}
