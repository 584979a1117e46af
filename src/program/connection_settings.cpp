#include "program/connection_settings.h"

#include <iostream>

#include "program/connection_reason.h"
#include "program/program.h"
#include "data/conn_file.h"
#include "data/db_settings.h"
#include "data/login_rights.h"
#include "platform/sql/safe_restore.h"

namespace tv::program {

std::filesystem::path ConnFilePath(const Program& program) { return program.Folder() / data::ConnFile::kFileName; }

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
    p.db.DataConnection.Close();
    p.db.SMSCON.Close();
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
    return OpenFailureReason(e, database, p.parconn);
  }
}

void Reconnect(Program& p, const std::string& database) {
  const sql::Credentials credentials = data::LoadCredentials(p.Folder());
  {
    sql::Connection trial(p.db.DataConnection.Name());
    trial.Configure(database, credentials);
    trial.Open();
  }
  if (std::optional<std::string> problem = data::LoginRightsProblem(database, credentials))
    throw data::LoginRightsError(*problem);
  p.db.Configure(database, data::MessageDatabasePath(database), credentials);
  p.db.DataConnection.Open();
}

void StoreOpenTasks(Program& p) {
  if (p.parconn.StoreOpenTasks(p.form.LabZad.Text())) p.parconn.Save(ConnFilePath(p));
}

}  // namespace tv::program
