// The Debian package as a player's machine receives it: built by CPack from this build tree and
// unpacked with dpkg-deb into a temporary root. Its control fields and documents are checked, and
// its launcher is started again and again against a temporary XDG data folder while the unpacked
// tree is upgraded under the player's feet. A stand-in game records where it was started, so the
// starts need no display; the installed game itself runs in the Install tests.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "installed_tree.h"
#include "process_helpers.h"

namespace {

namespace fs = std::filesystem;
using testproc::Capture;
using testproc::OnPath;
using testproc::ReadFile;
using testproc::Shell;
using testproc::WriteFile;

constexpr char kLauncher[] = "usr/games/crockery-drift";
constexpr char kGame[] = "usr/lib/games/crockery-drift/crockery-drift";
constexpr char kShipped[] = "usr/share/games/crockery-drift/Files";

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Every regular file below `folder`, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// Whether `file` holds exactly `text`; a failure shows neither, as the file may be a whole PNG.
bool Holds(const fs::path& file, const std::string& text) {
    return ReadFile(file) == text;
}

// One package built and unpacked per test binary run; each test works on its own copy.
class Package : public testing::Test {
protected:
    static void SetUpTestSuite() {
#ifdef CD_GAME_DIR
        const fs::path build = fs::path(CD_GAME_DIR).parent_path();
        if (!OnPath("cpack") || !OnPath("dpkg-deb")) {
            skipWhy_ = "cpack or dpkg-deb is not installed";
            return;
        }
        skipWhy_ = installtest::WhatIsNotBuilt(build);
        if (!skipWhy_.empty()) return;
        root_ = installtest::FreshFolder("package");
        buildStatus_ = Shell("cpack -G DEB --config " + Quoted(build / "CPackConfig.cmake") + " -B " +
                                 Quoted(root_ / "out"),
                             root_ / "cpack.txt", buildOutput_);
        if (buildStatus_ != 0) return;
        for (const auto& entry : fs::directory_iterator(root_ / "out"))
            if (entry.path().extension() == ".deb") deb_ = entry.path();
        std::string output;
        unpackStatus_ = Shell("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(root_ / "tree"), root_ / "unpack.txt",
                              output);
        buildOutput_ += output;
#else
        skipWhy_ = "no game folder configured";
#endif
    }
    static void TearDownTestSuite() {
        if (!root_.empty()) fs::remove_all(root_);
    }
    void SetUp() override {
        if (!skipWhy_.empty()) GTEST_SKIP() << skipWhy_;
        ASSERT_EQ(buildStatus_, 0) << buildOutput_;
        ASSERT_FALSE(deb_.empty()) << "cpack made no .deb: " << buildOutput_;
        ASSERT_EQ(unpackStatus_, 0) << buildOutput_;
    }

    // A copy of the unpacked tree for one test to change.
    static fs::path CopyOfTree(const std::string& name) {
        const fs::path copy = root_ / name;
        fs::remove_all(copy);
        fs::copy(root_ / "tree", copy, fs::copy_options::recursive);
        return copy;
    }

    static std::string Field(const std::string& name) {
        std::string value = Capture("dpkg-deb -f " + Quoted(deb_) + " " + name);
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    static inline std::string skipWhy_;
    static inline fs::path root_;
    static inline fs::path deb_;
    static inline int buildStatus_ = -1;
    static inline int unpackStatus_ = -1;
    static inline std::string buildOutput_;
};

TEST_F(Package, DeclaresWhatItNeedsAndDocumentsWhatItShips) {
    const fs::path tree = root_ / "tree";
    EXPECT_EQ(Field("Package"), "crockery-drift");
    EXPECT_EQ(Field("Section"), "games");
    // Computed from the executable: without dpkg-shlibdeps CPack quietly leaves the libraries out.
    const std::string depends = Field("Depends");
    for (const char* library : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libopenal1", "libpng16-16",
                                "libfreetype6", "libgl1"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
    const std::string description = Field("Description");
    EXPECT_NE(description.find("\n "), std::string::npos) << "no extended description: " << description;

    installtest::ExpectFiles(tree, {
        {kLauncher, true},
        {kGame, true},
        {"usr/share/games/crockery-drift/Files/Common/icons.png", false},
        {"usr/share/man/man6/crockery-drift.6.gz", false},
        {"usr/share/doc/crockery-drift/copyright", false},
        {"usr/share/doc/crockery-drift/changelog.gz", false},
        {"usr/share/lintian/overrides/crockery-drift", false},
        {"usr/share/applications/crockery-drift.desktop", false},
        {"usr/share/metainfo/io.example.CrockeryDrift.metainfo.xml", false},
    });
    // A games package keeps its programs out of the ordinary paths.
    for (const char* folder : {"usr/bin", "usr/libexec", "usr/local"})
        EXPECT_FALSE(fs::exists(tree / folder)) << folder;

    // Every font the package ships has its own paragraph in the copyright file.
    const std::string copyright = ReadFile(tree / "usr/share/doc/crockery-drift/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", 0), 0u);
    for (const auto& entry : fs::directory_iterator(tree / kShipped / "Common")) {
        if (entry.path().extension() != ".ttf") continue;
        std::string pattern = entry.path().filename().string();  // a blank matches as "?"
        for (char& c : pattern)
            if (c == ' ') c = '?';
        EXPECT_NE(copyright.find("\nFiles: assets/fonts/" + pattern + "\n"), std::string::npos) << pattern;
    }

    // The changelog and the AppStream release name the version being packaged.
    const std::string version = Field("Version");
    ASSERT_FALSE(version.empty());
    const std::string changelog =
        Capture("gzip -dc " + Quoted(tree / "usr/share/doc/crockery-drift/changelog.gz"));
    EXPECT_EQ(changelog.rfind("crockery-drift (" + version + ") ", 0), 0u) << changelog;
    const std::string metainfo = ReadFile(tree / "usr/share/metainfo/io.example.CrockeryDrift.metainfo.xml");
    EXPECT_NE(metainfo.find("<release version=\"" + version + "\""), std::string::npos);
    const std::string manual = Capture("gzip -dc " + Quoted(tree / "usr/share/man/man6/crockery-drift.6.gz"));
    EXPECT_EQ(manual.rfind(".TH CROCKERY\\-DRIFT 6 ", 0), 0u) << manual.substr(0, 80);
}

// What one start of the launcher left: its exit status, its messages and where the game ran.
struct Start {
    int status = -1;
    std::string said;
    std::string ranIn;
};

TEST_F(Package, UpgradesReachOnlyTheFilesThePlayerLeftAlone) {
    const fs::path tree = CopyOfTree("upgraded");
    const fs::path shipped = tree / kShipped;
    const fs::path xdg = root_ / "xdg";
    const fs::path data = xdg / "crockery-drift";
    const fs::path files = data / "Files";
    const fs::path starts = root_ / "starts.txt";
    WriteFile(tree / kGame, "#!/bin/sh\npwd > \"$CD_TEST_STARTS\"\n");
    fs::permissions(tree / kGame, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    auto spawn = [&](const fs::path& output) {
        return testproc::Spawn({(tree / kLauncher).string()}, root_,
                               {{"XDG_DATA_HOME", xdg.string()}, {"CD_TEST_STARTS", starts.string()}}, output);
    };
    auto finish = [&](pid_t pid, const fs::path& output) {
        Start s;
        s.status = testproc::WaitForExit(pid, 60);
        if (s.status < 0) testproc::Stop(pid);
        s.said = ReadFile(output);
        s.ranIn = ReadFile(starts);
        fs::remove(starts);
        return s;
    };
    auto start = [&] { return finish(spawn(root_ / "launcher.txt"), root_ / "launcher.txt"); };
    // No start may leave a half-copied file or record behind.
    auto expectNoLeftovers = [&] {
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.rfind(".crockery-drift.", 0), 0u) << entry.path();
            EXPECT_NE(name.rfind(".shipped-data.", 0), 0u) << entry.path();
        }
    };

    // First start: the whole shipped data arrives, and the game runs in the player's folder.
    Start first = start();
    ASSERT_EQ(first.status, 0) << first.said;
    EXPECT_EQ(first.ranIn, data.string() + "\n");
    EXPECT_EQ(FilesBelow(files), FilesBelow(shipped));
    for (const std::string& file : FilesBelow(shipped))
        EXPECT_TRUE(ReadFile(files / file) == ReadFile(shipped / file)) << file;
    expectNoLeftovers();

    // The player plays: the game writes its own files, and the player edits and adds data files.
    const struct {
        const char* path;
        const char* content;
    } ownFiles[] = {
        {"Setup.ini", "[Graphics]\r\nFullscreen = True\r\n"},
        {"Debug.txt", "Closing Up\r\n"},
        {"295/nuscores.dat", "scrambled scores"},
        {"Saucer Sway 12 Dec 2026 10-00-00.png", "a screenshot"},
    };
    for (const auto& own : ownFiles) WriteFile(files / own.path, own.content);

    // What happens to each data file across one upgrade, by what the player and the upgrade did.
    enum class Player { Untouched, Changed, Made, Deleted };
    enum class Upgrade { Unchanged, Changed, Added, Removed };
    enum class Result { Shipped, Players, Gone };
    const struct {
        const char* path;
        Player player;
        Upgrade upgrade;
        Result result;
    } cases[] = {
        {"Common/icons.png", Player::Untouched, Upgrade::Changed, Result::Shipped},
        {"295/201.wav", Player::Untouched, Upgrade::Added, Result::Shipped},
        {"295/031.wav", Player::Untouched, Upgrade::Removed, Result::Gone},
        {"295/badges.png", Player::Deleted, Upgrade::Unchanged, Result::Shipped},
        {"Common/logo.png", Player::Changed, Upgrade::Changed, Result::Players},
        {"295/gfx.png", Player::Changed, Upgrade::Unchanged, Result::Players},
        {"295/008.wav", Player::Changed, Upgrade::Removed, Result::Players},
        {"Common/extra.png", Player::Made, Upgrade::Added, Result::Players},
    };
    for (const auto& c : cases) {
        const std::string players = std::string("the player's ") + c.path;
        if (c.player == Player::Changed || c.player == Player::Made) WriteFile(files / c.path, players);
        if (c.player == Player::Deleted) fs::remove(files / c.path);
        if (c.upgrade == Upgrade::Changed || c.upgrade == Upgrade::Added)
            WriteFile(shipped / c.path, std::string("upgraded ") + c.path);
        if (c.upgrade == Upgrade::Removed) fs::remove(shipped / c.path);
    }

    Start afterUpgrade = start();
    ASSERT_EQ(afterUpgrade.status, 0) << afterUpgrade.said;
    EXPECT_EQ(afterUpgrade.said, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const fs::path file = files / c.path;
        if (c.result == Result::Gone) {
            EXPECT_FALSE(fs::exists(file));
        } else if (c.result == Result::Players) {
            EXPECT_TRUE(Holds(file, std::string("the player's ") + c.path));
        } else {
            EXPECT_TRUE(ReadFile(file) == ReadFile(shipped / c.path));
        }
    }
    for (const auto& own : ownFiles) EXPECT_EQ(ReadFile(files / own.path), own.content) << own.path;
    expectNoLeftovers();

    // A second upgrade reaches the file the first one replaced: the record followed it.
    WriteFile(shipped / "Common/icons.png", "upgraded twice");
    WriteFile(shipped / "Common/logo.png", "upgraded twice");
    ASSERT_EQ(start().status, 0);
    EXPECT_TRUE(Holds(files / "Common/icons.png", "upgraded twice"));
    EXPECT_TRUE(Holds(files / "Common/logo.png", "the player's Common/logo.png"));

    // Two starts at once, as a double click gives, end as one start would.
    WriteFile(shipped / "Common/Hearthside.png", "upgraded while starting twice");
    const pid_t one = spawn(root_ / "one.txt");
    const pid_t two = spawn(root_ / "two.txt");
    const Start a = finish(one, root_ / "one.txt");
    const Start b = finish(two, root_ / "two.txt");
    EXPECT_EQ(a.status, 0) << a.said;
    EXPECT_EQ(b.status, 0) << b.said;
    EXPECT_TRUE(Holds(files / "Common/Hearthside.png", "upgraded while starting twice"));
    WriteFile(shipped / "Common/Hearthside.png", "upgraded after the double start");
    ASSERT_EQ(start().status, 0);
    EXPECT_TRUE(Holds(files / "Common/Hearthside.png", "upgraded after the double start"));
    expectNoLeftovers();

    // Without its record (deleted, or a folder from before records were kept) nothing tells an old
    // copy from the player's own edit, so a differing file stays as it is; equal ones are adopted.
    fs::remove(data / "shipped-data.sha256");
    WriteFile(shipped / "Common/icons.png", "upgraded with no record");
    ASSERT_EQ(start().status, 0);
    EXPECT_TRUE(Holds(files / "Common/icons.png", "upgraded twice"));
    const std::string record = ReadFile(data / "shipped-data.sha256");
    EXPECT_NE(record.find("  Common/Blue Highway.ttf\n"), std::string::npos) << record;
    EXPECT_EQ(record.find("  Common/icons.png\n"), std::string::npos) << record;
    for (const auto& own : ownFiles) EXPECT_EQ(ReadFile(files / own.path), own.content) << own.path;
}

}  // namespace
