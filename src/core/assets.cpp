// The shared asset ids, and the loaders that report an unusable file once per loading.
#include "core/assets.h"

#include <algorithm>
#include <vector>

#include "core/log.h"
#include "platform/platform.h"

SharedAssets gAssets;

namespace {

// Files reported unusable during this loading, by full path.
std::vector<std::string> gReportedFiles;

}  // namespace

void LogUnusable(const std::string& file) {
    const std::string path = CurrentFolder() + file;
    if (std::find(gReportedFiles.begin(), gReportedFiles.end(), path) != gReportedFiles.end())
        return;
    gReportedFiles.push_back(path);
    WriteLog(PathKind(file) == 0 ? "\tFile missing : " + file : "\tFile unreadable : " + file);
}

void ForgetUnusableFiles() { gReportedFiles.clear(); }

int LoadImageLogged(const std::string& file, int flags) {
    const int image = LoadImageFile(file, flags);
    if (image == 0) LogUnusable(file);
    return image;
}

int LoadStripLogged(const std::string& file, int frameWidth, int frameHeight, int frameCount,
                    int flags) {
    const int image = LoadImageStrip(file, frameWidth, frameHeight, 0, frameCount, flags);
    if (image == 0) LogUnusable(file);
    return image;
}

int LoadSampleLogged(const std::string& file) {
    const int sample = LoadSample(file);
    if (sample == 0) LogUnusable(file);
    return sample;
}

void ResetSharedAssets() { gAssets = {}; }
