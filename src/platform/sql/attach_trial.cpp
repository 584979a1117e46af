#include "platform/sql/attach_trial.h"

#include <fcntl.h>
#include <ibase.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <utility>

#include "platform/sql/connection.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
#include "platform/sql/status_vector.h"

extern char** environ;

namespace tv::sql {

namespace {

// The child's own cache is the smallest the engine takes: it reads nothing but the header.
constexpr const char* kTrialCache = "DefaultDbCachePages = 50";

void AddParameter(std::string& parameters, char code, const std::string& value) {
  parameters += code;
  parameters += static_cast<char>(value.size());
  parameters += value;
}

pid_t Spawn(const std::filesystem::path& program, std::vector<std::string> strings) {
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // the engine's files of this process stay here
  // The window holds SIGTERM blocked in its threads; the child starts with every signal open and default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Whether another process is inside the engine's start of a shared table now. Opened without creating it:
// the engine makes it with its own owner and mode.
bool StartLockHeld(const std::filesystem::path& folder) {
  const int fd = open((folder / "fb_init").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno != ENOENT;  // unreadable: let the trial find out
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);  // lets go of the lock with the file
  return held;
}

}  // namespace

std::filesystem::path EngineFileOf(const std::string& prefix, const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  std::string name = prefix;
  for (const std::uint64_t part : {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}) {
    for (int byte = 0; byte < 8; ++byte) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>((part >> (8 * byte)) & 0xff));
      name += hex;
    }
  }
  return std::filesystem::path(EngineLockFolder()) / name;
}

bool EngineFilesInUse(const std::string& path) {
  for (const char* prefix : {"fb_lock_", "fb_event_", "fb12_monitor_"}) {
    const std::filesystem::path file = EngineFileOf(prefix, path);
    if (file.empty()) break;
    std::error_code ec;
    if (std::filesystem::exists(file, ec) || ec) return true;
  }
  return StartLockHeld(EngineLockFolder());
}

AttachTrialRun::AttachTrialRun(const std::filesystem::path& program, const std::vector<std::string>& databases,
                               const std::string& user) {
  std::vector<std::string> args{program.string(), user.empty() || user.size() > 255 ? kEmbeddedUser : user};
  for (const std::string& database : databases) {
    const DatabaseString where = DatabaseString::Parse(database);
    if (where.Embedded()) args.push_back(where.path);
  }
  if (args.size() == 2) return;
  if (std::none_of(args.begin() + 2, args.end(), EngineFilesInUse)) {
    outcome_ = AttachTrial::NotNeeded;
    return;
  }
  program_ = program;
  args_ = std::move(args);
  child_ = Spawn(program_, args_);
  if (child_ < 0) outcome_ = AttachTrial::NoProgram;
}

AttachTrialRun::~AttachTrialRun() { Kill(); }

bool AttachTrialRun::Poll() {
  if (retry_at_) {
    if (std::chrono::steady_clock::now() < *retry_at_) return false;
    retry_at_.reset();
    child_ = Spawn(program_, args_);
    if (child_ < 0) {
      // The program's own attachment follows and tells what it meets.
      outcome_ = AttachTrial::Ended;
      return true;
    }
  }
  if (child_ <= 0) return false;
  int status = 0;
  const pid_t done = waitpid(child_, &status, WNOHANG);
  if (done != child_ && !(done < 0 && errno != EINTR)) return false;
  const bool reaped = done == child_;
  child_ = -1;
  // A lock table that a killed program left half made, kept open by a live one, is made anew by the
  // engine once that one ends: waited for as the start waits for the engine's other files.
  if (reaped && WIFEXITED(status) && WEXITSTATUS(status) == kAttachTrialLockTableHeld) {
    retry_at_ = std::chrono::steady_clock::now() + kAttachTrialRetryPause;
    return false;
  }
  outcome_ = AttachTrial::Ended;
  return true;
}

void AttachTrialRun::Kill() {
  if (child_ <= 0 && !retry_at_) return;
  if (child_ > 0) {
    kill(child_, SIGKILL);
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  child_ = -1;
  retry_at_.reset();
  outcome_ = AttachTrial::TimedOut;
}

int RunAttachTrial(const std::vector<std::string>& paths, const std::string& user) {
  std::string parameters(1, static_cast<char>(isc_dpb_version1));
  AddParameter(parameters, isc_dpb_user_name, user);
  AddParameter(parameters, isc_dpb_config, kTrialCache);
  int result = 0;
  for (const std::string& path : paths) {
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    if (isc_attach_database(status, 0, path.c_str(), &handle, static_cast<short>(parameters.size()),
                            parameters.data())) {
      std::cerr << "tarvelon-attach: " << path << ": " << StatusText(status) << '\n';
      const bool lock_table =
          ErrorFromStatus(path, status, ISC_STATUS_LENGTH).Failure() == DbFailure::EngineLockFiles;
      // The trial is made again whole once the table's holder may have ended.
      if (lock_table) return kAttachTrialLockTableHeld;
      result = 1;
      continue;
    }
    isc_detach_database(status, &handle);
  }
  return result;
}

}  // namespace tv::sql
