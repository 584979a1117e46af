#pragma once
// A database string as conn.txt holds it: a plain path opens the file with the embedded engine;
// "host:path" or "host/port:path" goes to a Firebird server.

#include <string>

namespace tv::sql {

struct DatabaseString {
  std::string host;  // empty for the embedded engine
  std::string path;  // the database file (as the server sees it for a remote database)

  bool Embedded() const { return host.empty(); }
  static DatabaseString Parse(const std::string& text);
  // Back to the form conn.txt holds.
  std::string ToString() const;
};

}  // namespace tv::sql
