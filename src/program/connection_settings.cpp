#include "program/connection_settings.h"

#include <ibase.h>

#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <vector>

#include "program/attach_wait.h"
#include "program/connection_reason.h"
#include "program/program.h"
#include "program/program_folder.h"
#include "data/conn_file.h"
#include "data/db_settings.h"
#include "data/login_rights.h"
#include "platform/os/whole_file.h"
#include "platform/sql/attach_trial.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "platform/sql/safe_restore.h"

namespace tv::program {

namespace {

std::mutex trial_mutex;
std::optional<AttachTrialSetup> trial_setup;

// The start's reason for the panel when the database did not open; the database's own text to the
// standard error.
std::string StartFailureReason(Program& p, const std::string& database, const std::exception& e) {
  std::cerr << "tarvelon: the database " << database << " did not open: " << e.what() << '\n';
  // A login refused for want of the settings that hold it is told by that file.
  const auto* refused = dynamic_cast<const sql::DbError*>(&e);
  if (refused != nullptr && refused->Failure() == sql::DbFailure::WrongLogin)
    if (std::optional<std::string> told = UnreadableIniReason(p.Folder())) return *told;
  return OpenFailureReason(e, database, p.parconn);
}

// The start once the trial attachment got through (or needed none): nothing of this process touched a
// local database before, since an attachment that waits on another program's lock files would hold the
// start, and its end, for ever.
std::optional<std::string> OpenAtStart(Program& p, const std::string& database, const sql::Credentials& credentials) {
  try {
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
    // A local message database is tried here too, so that one not there is named before the login; a
    // server's two are tried with the login's rights below.
    if (!closed && sql::DatabaseString::Parse(database).Embedded()) p.db.SMSCON.Open();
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
    return StartFailureReason(p, database, e);
  }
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

std::shared_ptr<AttachWait> ConnectAtStart(Program& p, AttachWait::Waited waited,
                                           std::function<void(std::optional<std::string>)> done) {
  // A program killed while it wrote conn.txt at its end left the new file under a temporary name.
  os::RemoveLeftTemporaries(ConnFilePath(p));
  try {
    p.parconn = data::ConnFile::Load(ConnFilePath(p));
  } catch (const data::ConnFileMissing&) {
    done(NoConnFileReason());
    return nullptr;
  } catch (const data::ConnFileError& e) {
    // A file that is there but cannot be read is no first start: the operator reads why.
    std::cerr << "tarvelon: " << e.what() << '\n';
    done(UnreadableConnFileReason(e, ConnFilePath(p)));
    return nullptr;
  }
  if (!p.parconn.HasDatabase() || p.parconn.Database().empty()) {
    done(NoDatabaseLineReason());
    return nullptr;
  }
  const std::string database = p.parconn.Database();
  sql::Credentials credentials;
  try {
    credentials = data::LoadCredentials(p.Folder());
  } catch (const std::exception& e) {
    done(StartFailureReason(p, database, e));
    return nullptr;
  }
  auto open = [&p, database, credentials, done](std::optional<std::string> problem) {
    done(problem ? problem : OpenAtStart(p, database, credentials));
  };
  std::shared_ptr<AttachWait> wait = AttachWait::Start(p, {database, data::MessageDatabasePath(database)},
                                                       credentials, std::move(waited), open);
  if (!wait) open(std::nullopt);
  return wait;
}

std::shared_ptr<AttachWait> Reconnect(Program& p, const std::string& database, AttachWait::Waited waited,
                                      std::function<void(std::exception_ptr)> done) {
  sql::Credentials credentials;
  try {
    credentials = data::LoadCredentials(p.Folder());
  } catch (...) {
    done(std::current_exception());
    return nullptr;
  }
  auto open = [&p, database, credentials, done](std::optional<std::string> problem) {
    try {
      if (problem) throw EngineLockWaitError(*problem);
      OpenNewDatabase(p, database, credentials);
    } catch (...) {
      done(std::current_exception());
      return;
    }
    done(nullptr);
  };
  std::shared_ptr<AttachWait> wait = AttachWait::Start(p, {database, data::MessageDatabasePath(database)},
                                                       credentials, std::move(waited), open);
  if (!wait) open(std::nullopt);
  return wait;
}

void OpenNewDatabase(Program& p, const std::string& database, const sql::Credentials& credentials) {
  {
    sql::Connection trial(p.db.DataConnection.Name());
    trial.Configure(database, credentials);
    trial.Open();
    // Refused as the server refuses a shut-down database to others, so that the panel tells it alike.
    if (std::optional<std::string> closed = ClosedOnServerProblem(trial))
      throw sql::DbError(*closed, std::vector<long>{isc_shutdown}, 0, true);
    if (sql::DatabaseString::Parse(database).Embedded()) {  // a server's: with the login's rights below
      sql::Connection messages(p.db.SMSCON.Name());
      messages.Configure(data::MessageDatabasePath(database), credentials);
      messages.Open();
    }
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
