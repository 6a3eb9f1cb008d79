// The player's files: which ones could not be read this run, reading them, and saving them with
// every failure logged.
#include "core/player_files.h"

#include <algorithm>

#include "core/log.h"
#include "platform/platform.h"

namespace {

std::vector<std::string> gKept;  // files found unreadable this run, in the order found

void Keep(const std::string& file, const std::string& reason) {
    WriteLog("\tCould not read " + file + ": " + reason + "; it is kept as it is this run");
    if (!PlayerFileKept(file)) gKept.push_back(file);
}

}  // namespace

int OpenPlayerFile(const std::string& file) {
    const int stream = OpenForReading(file);
    if (stream == 0) {
        const std::string reason = LastFileError();
        if (!reason.empty()) Keep(file, reason);
    }
    return stream;
}

bool ClosePlayerFile(int stream, const std::string& file) {
    const std::string reason = StreamError(stream);
    CloseStream(stream);
    if (reason.empty()) return true;
    Keep(file, reason + " part way through");
    return false;
}

bool PlayerFileKept(const std::string& file) {
    return std::find(gKept.begin(), gKept.end(), file) != gKept.end();
}

bool SavePlayerFile(const std::string& file, const std::vector<std::string>& lines) {
    std::string reason;
    if (PlayerFileKept(file)) {
        reason = "it could not be read at start-up";
    } else if (const int stream = OpenForWriting(file, true); stream == 0) {
        reason = LastFileError();
    } else {
        bool written = true;
        for (auto line = lines.begin(); written && line != lines.end(); ++line)
            written = WriteTextLine(stream, *line);
        if (!written) reason = StreamError(stream);
        // Closing also drops the temporary file of a stream whose writes failed.
        if (!CloseStream(stream) && reason.empty()) reason = LastFileError();
    }
    if (reason.empty()) return true;
    WriteLog("\tCould not write " + file + ": " + reason);
    return false;
}

std::string KeptFilesNotice() {
    if (gKept.empty()) return {};
    std::string files;
    for (size_t i = 0; i < gKept.size(); ++i)
        files += (i == 0 ? "" : i + 1 == gKept.size() ? " and " : ", ") + gKept[i];
    return "Could not read " + files + ": changes will not be saved";
}

void ResetPlayerFiles() { gKept.clear(); }
