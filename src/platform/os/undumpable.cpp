#include "platform/os/undumpable.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tv::os {

void MakeUndumpable() {
  if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0) return;
  // Before main: the streams of the C++ library may not be made yet.
  const char* why = std::strerror(errno);
  const char head[] = "tarvelon: the process could not be made undumpable: ";
  (void)!::write(STDERR_FILENO, head, sizeof head - 1);
  (void)!::write(STDERR_FILENO, why, std::strlen(why));
  (void)!::write(STDERR_FILENO, "\n", 1);
}

}  // namespace tv::os
