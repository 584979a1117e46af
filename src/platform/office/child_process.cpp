/*
 * Starts a program with posix_spawn at the path as given, with argv[0] set to that path. Standard
 * input and output both use one descriptor, error output goes to /dev/null, every other descriptor
 * is closed and no signal is blocked.
 */
#include "platform/office/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/office/office_error.h"

extern char** environ;

namespace tv::office {
namespace {

std::vector<char*> Argv(std::vector<std::string>& strings) {
  std::vector<char*> argv;
  // The pointers point into the strings, which must stay unchanged until the spawn has run.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

pid_t SpawnWithStdio(const std::filesystem::path& program, const std::vector<std::string>& args, int stdio) {
  std::vector<std::string> strings{program.string()};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv = Argv(strings);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in order, so both dup2 calls must come before closing from 3 upward;
  // otherwise the socket would be closed before it is copied.
  posix_spawn_file_actions_adddup2(&actions, stdio, 0);
  posix_spawn_file_actions_adddup2(&actions, stdio, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // The window holds SIGTERM blocked in all its threads; a child starts with every signal open again.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself rather than setting errno.
  if (rc != 0) throw OfficeError("Не удалось запустить " + program.string() + ": " + std::strerror(rc));
  return pid;
}

}  // namespace tv::office
