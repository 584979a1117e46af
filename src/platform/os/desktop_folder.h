#pragma once
// The user's desktop folder, where the file dialogs of the exchanges start: the desktop the session names
// (XDG_DESKTOP_DIR in the user's user-dirs.dirs), else ~/Desktop when it exists, else the home folder.

#include <filesystem>

namespace tv::os {

std::filesystem::path DesktopFolder();

}  // namespace tv::os
