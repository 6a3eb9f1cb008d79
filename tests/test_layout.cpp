// The shape of src/ as its include lines draw it: every folder is a room standing on the rooms
// below it, and only the platform reaches the third-party libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. Rooms of one rank are siblings: neither may include the other.
const std::map<std::string, int> kRoomRank = {
    {"platform", 0}, {"core", 1},   {"input", 2},   {"audio", 2},  {"frame", 3},
    {"scores", 4},   {"game", 5},   {"screens", 6}, {"app", 7},
};

// Headers of the libraries the platform stands in front of.
const std::regex kThirdParty(R"(^(SDL|GL/|GLES|EGL/|AL/|png|ft2build|freetype|FT_))");

struct Include {
    std::string file;    // relative to src/
    std::string target;  // as written between the quotes or angle brackets
    bool quoted;
};

std::vector<Include> IncludesOfSource() {
    const fs::path src = fs::path(CD_SOURCE_DIR) / "src";
    const std::regex line(R"(^\s*#\s*include\s*([<"]?)([^>"]+)[>"]?)");
    std::vector<Include> includes;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string text; std::getline(in, text);)
            if (std::regex_search(text, m, line))
                includes.push_back({fs::relative(entry.path(), src).generic_string(), m[2].str(),
                                    m[1].str() == "\""});
    }
    return includes;
}

std::string RoomOf(const std::string& path) { return path.substr(0, path.find('/')); }

}  // namespace

TEST(Layout, EveryIncludeRunsDownToALowerRoom) {
    const std::vector<Include> includes = IncludesOfSource();
    ASSERT_GT(includes.size(), 100u) << "src/ not found under " << CD_SOURCE_DIR;
    for (const Include& inc : includes) {
        const std::string from = RoomOf(inc.file);
        ASSERT_TRUE(kRoomRank.count(from)) << inc.file << " lies in no room of the map";
        // A header beside the file ("raster.h") or a system header stays inside the room.
        if (!inc.quoted || inc.target.find('/') == std::string::npos) continue;
        const std::string to = RoomOf(inc.target);
        if (to == from || !kRoomRank.count(to)) continue;
        EXPECT_LT(kRoomRank.at(to), kRoomRank.at(from))
            << inc.file << " includes " << inc.target << ": " << to << " does not stand below "
            << from;
    }
}

TEST(Layout, OnlyThePlatformIncludesThirdPartyHeaders) {
    for (const Include& inc : IncludesOfSource())
        EXPECT_TRUE(RoomOf(inc.file) == "platform" || !std::regex_search(inc.target, kThirdParty))
            << inc.file << " includes " << inc.target;
}
