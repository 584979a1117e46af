#pragma once
// The four attachments of the program and their query objects: DataConnection/PassTable (main
// database, event thread and worker), DataConnection2/PassTable2 (reference-book loader),
// DataConnection3/PassTable3 (per-month loader and SMS run) and SMSCON/smstab (message database).

#include <string>

#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::data {

struct Connections {
  sql::Connection DataConnection{"DataConnection"};
  sql::Connection DataConnection2{"DataConnection2"};
  sql::Connection DataConnection3{"DataConnection3"};
  sql::Connection SMSCON{"SMSCON"};
  sql::Query PassTable{"PassTable", DataConnection};
  sql::Query PassTable2{"PassTable2", DataConnection2};
  sql::Query PassTable3{"PassTable3", DataConnection3};
  sql::Query smstab{"smstab", SMSCON};

  // Points the three main connections at main_db and SMSCON at message_db (attachments reopen on use).
  void Configure(const std::string& main_db, const std::string& message_db, const sql::Credentials& credentials);
  void CloseAll();
};

}  // namespace tv::data
