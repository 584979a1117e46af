#pragma once
// A file another program wrote (the engine's copy of a database) made to survive a power cut before it is
// renamed into place, and the rename itself once done: the system otherwise keeps both in memory for a
// while, and a rename that reached the disk before the bytes would leave an empty or cut file under the
// complete one's name.

#include <filesystem>

namespace tv::os {

// The file's bytes on the disk; false when they could not be written there.
bool SyncFile(const std::filesystem::path& file);

// The folder's entries (a rename, a file made or removed) on the disk.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace tv::os
