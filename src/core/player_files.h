// The files a player keeps between runs (Setup.ini and the score file), read and written so that
// nothing in them is ever lost: a file that is there but cannot be read whole is left exactly as
// it is for the rest of the run, and every save that does not reach the disk says why.
#pragma once

#include <string>
#include <vector>

// Opens `file` for reading. 0 when nothing is there (the first start, which is no failure) and
// when it is there but cannot be opened; the second is logged and the file kept (below).
int OpenPlayerFile(const std::string& file);
// Closes what OpenPlayerFile opened. A read that failed part way is logged and the file kept,
// since what was read is not the whole of it. True when the file was read to its true end.
bool ClosePlayerFile(int stream, const std::string& file);

// Whether `file` was found unreadable this run, and so is never written again in it.
bool PlayerFileKept(const std::string& file);

// Replaces `file` with `lines` through the platform's atomic write, unless the file is kept.
// False, with one log line giving the reason, when the new text did not take its place.
bool SavePlayerFile(const std::string& file, const std::vector<std::string>& lines);

// What the title screen tells the player about the files kept this run, in one notice (notices
// stack closer than their height, so a second one would hide the first); empty when none was
// kept. Posted at the title rather than while loading, where a notice would expire unseen.
std::string KeptFilesNotice();

// Forgets the files kept, for a fresh run in the same process.
void ResetPlayerFiles();
