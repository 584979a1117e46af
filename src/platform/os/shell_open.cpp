/*
 * Looks up xdg-open in PATH and starts it detached, with the address as its only argument.
 */
#include "platform/os/shell_open.h"

#include "platform/os/detached_process.h"

namespace tv::os {

bool ShellOpen(const std::string& address) {
  const auto opener = FindOnPath("xdg-open");
  return opener && StartDetached(*opener, {address});
}

}  // namespace tv::os
