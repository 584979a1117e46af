#include "program/connection_settings.h"

#include <ibase.h>

#include <iostream>
#include <mutex>
#include <vector>

#include "program/connection_reason.h"
#include "program/program.h"
#include "program/program_folder.h"
#include "data/conn_file.h"
#include "data/db_settings.h"
#include "data/login_rights.h"
#include "platform/sql/attach_trial.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "platform/sql/safe_restore.h"

namespace tv::program {

namespace {

std::mutex trial_mutex;
std::optional<AttachTrialSetup> trial_setup;

// Whether the databases' first attachment of this start got through the trial (or ran unguarded); the
// reason for the panel when the trial was still waiting at its limit.
std::optional<std::string> AttachTrialProblem(const std::vector<std::string>& databases,
                                              const sql::Credentials& credentials) {
  const AttachTrialSetup setup = AttachTrialInUse();
  switch (sql::TryAttachInChild(setup.program, databases, credentials.user, setup.limit)) {
    case sql::AttachTrial::NotNeeded:
    case sql::AttachTrial::Ended: return std::nullopt;
    case sql::AttachTrial::NoProgram:
      std::cerr << "tarvelon: " << setup.program.string()
                << " could not be started: the databases are opened without a time limit\n";
      return std::nullopt;
    case sql::AttachTrial::TimedOut: break;
  }
  const long seconds = static_cast<long>(std::chrono::ceil<std::chrono::seconds>(setup.limit).count());
  std::cerr << "tarvelon: the trial attachment to " << databases.front() << " still waited after " << seconds
            << " s and was killed: the engine's lock files in " << sql::EngineLockFolder()
            << " are held by another program\n";
  return EngineLockWaitReason(seconds);
}

}  // namespace

std::filesystem::path ConnFilePath(const Program& program) { return program.Folder() / data::ConnFile::kFileName; }

AttachTrialSetup AttachTrialInUse() {
  std::lock_guard lock(trial_mutex);
  if (!trial_setup)
    trial_setup = AttachTrialSetup{ExecutableFolder() / sql::kAttachTrialProgram, sql::kAttachTrialLimit};
  return *trial_setup;
}

void UseAttachTrial(AttachTrialSetup setup) {
  std::lock_guard lock(trial_mutex);
  trial_setup = std::move(setup);
}

std::optional<std::string> ConnectAtStart(Program& p) {
  try {
    p.parconn = data::ConnFile::Load(ConnFilePath(p));
  } catch (const data::ConnFileMissing&) {
    return NoConnFileReason();
  } catch (const data::ConnFileError& e) {
    // A file that is there but cannot be read is no first start: the operator reads why.
    std::cerr << "tarvelon: " << e.what() << '\n';
    return UnreadableConnFileReason(e);
  }
  if (!p.parconn.HasDatabase() || p.parconn.Database().empty()) return NoDatabaseLineReason();
  const std::string database = p.parconn.Database();
  try {
    const sql::Credentials credentials = data::LoadCredentials(p.Folder());
    // Nothing of this process touches a local database before the trial got through: an attachment that
    // waits on another program's lock files would hold the start, and its end, for ever.
    if (std::optional<std::string> waiting =
            AttachTrialProblem({database, data::MessageDatabasePath(database)}, credentials))
      return waiting;
    // A restore of this workstation's that a crash cut off left a database nobody can open: done again
    // from its complete copy before anything attaches.
    for (const std::string& each : {database, data::MessageDatabasePath(database)}) {
      try {
        if (const std::optional<std::string> told = sql::FinishInterruptedRestore(each, credentials, p.Folder()))
          p.PostNotes({"1" + *told});
      } catch (const std::exception& e) {
        std::cerr << "tarvelon: the interrupted restore of " << each << " was not finished: " << e.what() << '\n';
        return InterruptedRestoreReason(each);
      }
    }
    p.db.Configure(database, data::MessageDatabasePath(database), credentials);
    p.db.DataConnection.Open();
    const std::optional<std::string> closed = ClosedOnServerProblem(p.db.DataConnection);
    p.db.DataConnection.Close();
    p.db.SMSCON.Close();
    if (closed) return closed;
    if (std::optional<std::string> problem = data::LoginRightsProblem(database, credentials)) {
      std::cerr << "tarvelon: the database login " << credentials.user << " on " << database
                << " lacks rights: " << *problem << '\n';
      return problem;
    }
    p.parconn.Complete(p.form.LabZad.Text());
    p.form.LabZad.SetText(p.parconn.Line(data::ConnFile::kOpenTasks));
    return std::nullopt;
  } catch (const std::exception& e) {
    std::cerr << "tarvelon: the database " << database << " did not open: " << e.what() << '\n';
    // A login refused for want of the settings that hold it is told by that file.
    const auto* refused = dynamic_cast<const sql::DbError*>(&e);
    if (refused != nullptr && refused->Failure() == sql::DbFailure::WrongLogin)
      if (std::optional<std::string> told = UnreadableIniReason(p.Folder())) return told;
    return OpenFailureReason(e, database, p.parconn);
  }
}

void Reconnect(Program& p, const std::string& database) {
  const sql::Credentials credentials = data::LoadCredentials(p.Folder());
  if (std::optional<std::string> waiting =
          AttachTrialProblem({database, data::MessageDatabasePath(database)}, credentials))
    throw EngineLockWaitError(*waiting);
  {
    sql::Connection trial(p.db.DataConnection.Name());
    trial.Configure(database, credentials);
    trial.Open();
    // Refused as the server refuses a shut-down database to others, so that the panel tells it alike.
    if (std::optional<std::string> closed = ClosedOnServerProblem(trial))
      throw sql::DbError(*closed, std::vector<long>{isc_shutdown}, 0, true);
  }
  if (std::optional<std::string> problem = data::LoginRightsProblem(database, credentials))
    throw data::LoginRightsError(*problem);
  p.db.Configure(database, data::MessageDatabasePath(database), credentials);
  p.db.DataConnection.Open();
}

std::optional<std::string> ClosedOnServerProblem(sql::Connection& connection) {
  if (sql::DatabaseString::Parse(connection.Database()).Embedded()) return std::nullopt;
  sql::Query q("ShutdownCheck", connection);
  if (q.Select({"select mon$shutdown_mode from mon$database", {}}).rows.at(0).at(0).Integer() == 0) return std::nullopt;
  std::cerr << "tarvelon: the database " << connection.Database() << " is shut down on its server\n";
  return ClosedOnServerReason(connection.Database());
}

void StoreOpenTasks(Program& p) {
  if (p.parconn.StoreOpenTasks(p.form.LabZad.Text())) p.parconn.Save(ConnFilePath(p));
}

}  // namespace tv::program
