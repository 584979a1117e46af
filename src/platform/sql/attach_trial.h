#pragma once
// The first attachment of a start to local databases, tried in a short-lived process of its own. The
// embedded engine can wait for ever inside an attachment: a program killed while it made a database's lock
// table, or while it held one of the table's mutexes, leaves them so, and while another running program
// keeps the lock files open nobody makes them anew. Such a wait cannot be cut off within the process (even
// SIGTERM then waits for the engine), so the trial runs in a child that is killed when its time is up, and
// the program itself attaches only once the child got through.
//
// A start has nothing to fear while no process keeps the engine's files of its databases: the engine removes
// a database's files when its last program detaches, and makes them anew for the first. The trial (a
// quarter of a second, most of it the engine's own start, which the program's attachment then pays again)
// is made only when they are there: another program works on the databases, or a killed one left them.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tv::sql {

// The trial's executable, beside the program's.
inline constexpr const char* kAttachTrialProgram = "tarvelon-attach";
// How long a start waits for the trial: an attachment that works takes a fraction of a second, one that
// waits on another program's open lock files never ends.
inline constexpr std::chrono::seconds kAttachTrialLimit{30};

// The trial's exit status when an attachment met a lock table another program made half and still holds
// open: nobody can make it anew until that one ends, so the trial is made again while its limit lasts.
inline constexpr int kAttachTrialLockTableHeld = 3;
// How long such a lock table is let be before the trial is made again.
inline constexpr std::chrono::milliseconds kAttachTrialRetryPause{200};

enum class AttachTrial {
  NotNeeded,  // no engine files of the databases and the engine's start lock free: no trial was made
  Ended,      // the child ended by itself, whether or not it attached: the program's own attachment follows
  NoProgram,  // the child could not be started (no trial executable): the program attaches unguarded
  TimedOut,   // the child still waited when its time was up and was killed
};

// One trial: the child started on the local databases among `databases` (databases behind a server are
// left out: a server attachment has the client's own connect time limit), polled by its owner until it
// ends or is killed. A child still running when the object goes is killed. One thread at a time.
class AttachTrialRun {
 public:
  // Starts program (an absolute path) with the embedded engine's user `user` when a trial is needed.
  AttachTrialRun(const std::filesystem::path& program, const std::vector<std::string>& databases,
                 const std::string& user);
  ~AttachTrialRun();
  AttachTrialRun(const AttachTrialRun&) = delete;
  AttachTrialRun& operator=(const AttachTrialRun&) = delete;

  // Whether the child runs, or waits to be started again; else Outcome tells why none does.
  bool Running() const { return child_ > 0 || retry_at_.has_value(); }
  // NotNeeded or NoProgram when no child was started, Ended (nothing local, or the child ended),
  // TimedOut once killed; Ended while it runs.
  AttachTrial Outcome() const { return outcome_; }
  // True once the child has ended by itself (reaped); false while it runs or when none ran. A child that
  // met a lock table held half made is started again after kAttachTrialRetryPause: the trial goes on.
  bool Poll();
  // Kills a running child and reaps it: the outcome is TimedOut.
  void Kill();

 private:
  std::filesystem::path program_;
  std::vector<std::string> args_;
  pid_t child_ = -1;
  std::optional<std::chrono::steady_clock::time_point> retry_at_;
  AttachTrial outcome_ = AttachTrial::Ended;
};

// The embedded engine's file of the database at path in its lock folder, named after the file's device and
// inode: prefix "fb_lock_" (its lock table), "fb_event_", "fb12_monitor_". Empty for a path that is no file.
std::filesystem::path EngineFileOf(const std::string& prefix, const std::string& path);

// Whether the embedded engine keeps files of the database at path in its lock folder (its lock table, event
// and monitoring tables, named after the file's device and inode), or another process holds the engine's
// start lock (fb_init) now. A path that is no file has no files of its own, but the engine takes its start
// lock before it looks for the file: an attachment to it waits while that lock is held.
bool EngineFilesInUse(const std::string& path);

// The child's part: attaches to each path in turn and detaches. 0 when every one opened,
// kAttachTrialLockTableHeld when one met a half-made lock table, 1 otherwise (the engine's words on the
// standard error).
int RunAttachTrial(const std::vector<std::string>& paths, const std::string& user);

}  // namespace tv::sql
