#include "program/connection_settings.h"

#include "program/program.h"
#include "data/conn_file.h"
#include "data/db_error_text.h"
#include "data/db_settings.h"
#include "platform/sql/db_error.h"

namespace tv::program {

namespace {

// The first words of every reason the connection panel comes up with at start.
constexpr const char* kNotConnected = "1Нет подключения к базе данных: ";

}  // namespace

std::filesystem::path ConnFilePath(const Program& program) { return program.Folder() / data::ConnFile::kFileName; }

bool ConnectAtStart(Program& p) {
  try {
    p.parconn = data::ConnFile::Load(ConnFilePath(p));
  } catch (const data::ConnFileMissing&) {
    p.g.mes = std::string(kNotConnected) + "нет файла " + std::string(data::ConnFile::kFileName) +
              "; укажите сервер и путь к базе данных.";
    return false;
  } catch (const data::ConnFileError& e) {
    // A file that is there but cannot be read is no first start: the operator hears why.
    p.g.mes = "1" + std::string(e.what());
    return false;
  }
  if (!p.parconn.HasDatabase()) {
    p.g.mes = std::string(kNotConnected) + "в файле " + std::string(data::ConnFile::kFileName) +
              " нет третьей строки, полной строки базы данных (строки файла: сервер, путь к базе на нём, "
              "сервер:путь); укажите сервер и путь к базе данных.";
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
  } catch (const sql::DbError& e) {
    // No server, no file, a refused login or right: the reason, with the database's own text.
    const std::string headline = data::OpenFailureHeadline(e);
    p.g.mes = kNotConnected + headline + (headline == data::kDatabaseNotFound ? "" : "\n" + std::string(e.what()));
    return false;
  } catch (const std::exception& e) {
    p.g.mes = kNotConnected + std::string(e.what());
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
