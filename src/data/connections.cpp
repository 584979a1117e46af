/*
 * Configures and closes the program's four database attachments together: the three main
 * connections share one database and login, while SMSCON gets the message database with the same
 * credentials.
 */
#include "data/connections.h"

namespace tv::data {

void Connections::Configure(const std::string& main_db, const std::string& message_db,
                            const sql::Credentials& credentials) {
  DataConnection.Configure(main_db, credentials);
  DataConnection2.Configure(main_db, credentials);
  DataConnection3.Configure(main_db, credentials);
  SMSCON.Configure(message_db, credentials);
}

void Connections::CloseAll() {
  DataConnection.Close();
  DataConnection2.Close();
  DataConnection3.Close();
  SMSCON.Close();
}

}  // namespace tv::data
