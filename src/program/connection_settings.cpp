#include "program/connection_settings.h"

#include "program/program.h"
#include "data/conn_file.h"
#include "data/db_settings.h"

namespace tv::program {

std::filesystem::path ConnFilePath(const Program& program) { return program.Folder() / data::ConnFile::kFileName; }

bool ConnectAtStart(Program& p) {
  try {
    p.parconn = data::ConnFile::Load(ConnFilePath(p));
  } catch (const data::ConnFileMissing&) {
    return false;
  } catch (const data::ConnFileError& e) {
    // A file that is there but cannot be read is no first start: the operator hears why.
    p.g.mes = "1" + std::string(e.what());
    return false;
  }
  try {
    const std::string database = p.parconn.Database();
    p.db.Configure(database, data::MessageDatabasePath(database), data::LoadCredentials(p.Folder()));
    p.db.DataConnection.Open();
    p.db.DataConnection.Close();
    p.db.SMSCON.Close();
    p.parconn.Complete(p.form.LabZad.Text());
    p.form.LabZad.SetText(p.parconn.Line(data::ConnFile::kOpenTasks));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void Reconnect(Program& p, const std::string& database) {
  const sql::Credentials credentials = data::LoadCredentials(p.Folder());
  {
    sql::Connection trial(p.db.DataConnection.Name());
    trial.Configure(database, credentials);
    trial.Open();
  }
  p.db.Configure(database, data::MessageDatabasePath(database), credentials);
  p.db.DataConnection.Open();
}

void StoreOpenTasks(Program& p) {
  if (p.parconn.StoreOpenTasks(p.form.LabZad.Text())) p.parconn.Save(ConnFilePath(p));
}

}  // namespace tv::program
