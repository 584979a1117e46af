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

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tv::sql {

// The trial's executable, beside the program's.
inline constexpr const char* kAttachTrialProgram = "tarvelon-attach";
// How long a start waits for the trial: an attachment that works takes a fraction of a second, one that
// waits on another program's open lock files never ends.
inline constexpr std::chrono::seconds kAttachTrialLimit{30};

// The trial's exit status when an attachment met a lock table another program made half and still holds
// open: nobody can make it anew until that one ends, so the start tries again within its limit.
inline constexpr int kAttachTrialLockTableHeld = 3;
// How long a start lets such a lock table be before it tries again.
inline constexpr std::chrono::milliseconds kAttachTrialRetryPause{200};

enum class AttachTrial {
  NotNeeded,  // no engine files of the databases and the engine's start lock free: no trial was made
  Ended,      // the child ended by itself, whether or not it attached: the program's own attachment follows
  NoProgram,  // the child could not be started (no trial executable): the program attaches unguarded
  TimedOut,   // the child still waited when its time was up and was killed
};

// Starts program (an absolute path) on the local databases among `databases` with the embedded engine's
// user `user`, and waits up to limit; a child that met a lock table held half made is started again after
// a pause while the limit lasts, and TimedOut is told when it has passed. Databases behind a server are left out: a server attachment has the
// client's own connect time limit. Nothing local gives Ended at once.
AttachTrial TryAttachInChild(const std::filesystem::path& program, const std::vector<std::string>& databases,
                             const std::string& user, std::chrono::milliseconds limit);

// The embedded engine's file of the database at path in its lock folder, named after the file's device and
// inode: prefix "fb_lock_" (its lock table), "fb_event_", "fb12_monitor_". Empty for a path that is no file.
std::filesystem::path EngineFileOf(const std::string& prefix, const std::string& path);

// Whether the embedded engine keeps files of the database at path in its lock folder (its lock table, event
// and monitoring tables, named after the file's device and inode), or another process holds the engine's
// start lock (fb_init) now. False also for a path that is no file: the attachment fails at once.
bool EngineFilesInUse(const std::string& path);

// The child's part: attaches to each path in turn and detaches. 0 when every one opened,
// kAttachTrialLockTableHeld when one met a half-made lock table, 1 otherwise (the engine's words on the
// standard error).
int RunAttachTrial(const std::vector<std::string>& paths, const std::string& user);

}  // namespace tv::sql
