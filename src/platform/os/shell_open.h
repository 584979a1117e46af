#pragma once
// Opens a web page or a file with the desktop's own program for it (xdg-open), as the shell's open
// operation does on other systems. The address is handed over as one argument, never through a shell, so
// no character of it can run a command.

#include <string>

namespace tv::os {

// False when xdg-open is not installed or could not be started.
bool ShellOpen(const std::string& address);

}  // namespace tv::os
