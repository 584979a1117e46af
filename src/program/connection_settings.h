#pragma once
// The program's side of conn.txt (parconn): read at form creation with a test connection, a new
// database taken from the connection panel, and the open-tasks count written back at closing.
//
// All four connections follow line 2 together: the three of the main database and SMSCON on the message
// database beside it, so that a reconnect leaves none of them on the old path.

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "program/attach_wait.h"
#include "platform/sql/connection.h"

namespace tv::program {

class Program;

// conn.txt in the program folder.
std::filesystem::path ConnFilePath(const Program& program);

// The trial attachment that comes first at a start to local databases (see sql::AttachTrialRun): its
// executable and how long the start waits for it. Until changed: sql::kAttachTrialProgram in the
// executable's folder, sql::kAttachTrialLimit. Without the executable the start attaches unguarded and says
// so on the standard error.
struct AttachTrialSetup {
  std::filesystem::path program;
  std::chrono::milliseconds limit;
};
AttachTrialSetup AttachTrialInUse();
void UseAttachTrial(AttachTrialSetup setup);

// Form creation: removes what a write of conn.txt cut off left beside it, loads parconn, points the
// connections at line 2 and its message database, opens and closes DataConnection (and a local database's
// SMSCON) as a test (a local database tried first by the trial attachment, whose time running out is the
// reason for the panel), completes a short list and shows line 5 in LabZad. `done` gets nothing when the
// database opened; when any step failed (no file, no line 2, no database there, no server, a refused
// login, a login without its rights in one of the two databases) the connection panel is due and `done`
// gets its reason (nothing is posted or spoken; the database's own text goes to the standard error).
// `done` runs before the return, unless the trial attachment has to be waited for: then the wait is
// returned, `waited` tells the seconds meanwhile, and `done` comes on the event thread at its end.
std::shared_ptr<AttachWait> ConnectAtStart(Program& program, AttachWait::Waited waited,
                                           std::function<void(std::optional<std::string> reason)> done);

// The trial attachment to a new database still waited on the engine's lock files at its limit; what() is the
// panel's reason.
class EngineLockWaitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Points the four connections at database (the message database derived from it) and opens
// DataConnection, after the trial attachment for a local one, waited for as at the start: `done` gets
// nothing on success, else the failure (EngineLockWaitError when the trial's time ran out), and runs
// before the return unless the wait is returned (see ConnectAtStart).
std::shared_ptr<AttachWait> Reconnect(Program& program, const std::string& database, AttachWait::Waited waited,
                                      std::function<void(std::exception_ptr failure)> done);
// Reconnect's part after the trial: the new database and the message database beside it are tried on
// attachments of their own first, so a database that cannot be opened throws and leaves every connection
// where it was; so does a server's login
// that lacks its rights there (data::LoginRightsError, with the words for the panel).
void OpenNewDatabase(Program& program, const std::string& database, const sql::Credentials& credentials);

// The words for a server's database that opened but is shut down (the administrator of the server may
// attach to it alone, meeting a restore's half-made tables), else nothing. Asked on `connection`, open.
std::optional<std::string> ClosedOnServerProblem(sql::Connection& connection);

// Form closing: line 5 := the text of LabZad (a short list completed first), and conn.txt saved. A list
// that never held a database line is not written.
void StoreOpenTasks(Program& program);

}  // namespace tv::program
