// Inside the platform layer: hooks on the text streams for process end, the headless twin and
// tests that simulate a full disk.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// From now on, writes to any stream fail once this many more bytes have reached the disk, as on a
// full disk. A negative count turns the fault off (the default).
void SetFileWriteFault(int64_t bytesBeforeFailure);

// From now on, reading a file whose name (last path component) is `name` fails with `error` (an
// errno value) once `bytesBeforeFailure` of its bytes were read; 0 makes opening it fail. As an
// unreadable file or a failing disk would. An empty name turns the fault off (the default).
void SetFileReadFault(const std::string& name, int64_t bytesBeforeFailure, int error);

// Lets go of the folder ClaimCurrentFolder claimed, as the end of the process would: the headless
// twin runs one program after another in one process.
void ReleaseFolderClaim();

// Closes every open stream. Atomic streams not yet closed by their owner are abandoned: their
// temporary file is removed and the target left as it was.
void CloseAllStreams();

// Saving raw bytes over a file as the atomic streams do, for writers with their own encoder (the
// PNG writer): the locked temporary file beside `target`, opened for writing and empty. `target`
// is `path`, or the end of its chain of symbolic links, so that saving keeps a link a link...
int OpenTemporary(const std::string& path, std::string& tempName, std::string& target);
// ...and its end: on commit synced and renamed over `target`, otherwise removed. Closes `fd`.
// True only when the new bytes are in place; otherwise errno says why, when it was this step.
bool FinishTemporary(int fd, const std::string& tempName, const std::string& target, bool commit);

}  // namespace plat
