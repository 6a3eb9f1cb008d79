// What the install test and the package test share: whether the build tree is ready to be
// installed, a private temporary folder per test process, and the check of the files a tree
// must hold.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace installtest {

namespace fs = std::filesystem;

// Why `build` cannot be installed yet, or "" when it can: an install takes the game, its
// desktop icons and its compressed documents from the build tree and builds none of them.
inline std::string WhatIsNotBuilt(const fs::path& build) {
    if (!fs::exists(build / "CrockeryDrift/crockery-drift")) return "the game is not built";
    if (!fs::exists(build / "icons")) return "the desktop icons are not drawn";
    if (!fs::exists(build / "doc/changelog.gz")) return "the compressed documents are not made";
    return "";
}

// An empty folder in the temporary folder, named after `what` and this process, since ctest
// runs every test of a suite in a process of its own, side by side.
inline fs::path FreshFolder(const std::string& what) {
    const fs::path folder = fs::temp_directory_path() / ("crockery-" + what + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

struct ExpectedFile {
    const char* path;  // below the tree's root
    bool executable;
};

// Each file is a regular file below `root`, runnable exactly when it should be.
inline void ExpectFiles(const fs::path& root, const std::vector<ExpectedFile>& files) {
    for (const ExpectedFile& e : files) {
        const fs::path file = root / e.path;
        ASSERT_TRUE(fs::is_regular_file(file)) << e.path;
        const bool runnable = (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
        EXPECT_EQ(runnable, e.executable) << e.path;
    }
}

}  // namespace installtest
