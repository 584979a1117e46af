/*
 * Creates the main database's fixed tables from the compiled-in script and inserts the rows the
 * program expects there. SplitSqlScript cuts the script into statements, which CreateFixedTables
 * runs in order. InsertSingleRows needs those tables to exist first.
 */
#include "setup/schema.h"

#include "platform/sql/query.h"
#include "platform/text/text.h"
#include "setup/schema_sql.h"

namespace tv::dbsetup {

std::vector<std::string> SplitSqlScript(std::string_view script) {
  std::vector<std::string> out;
  std::string current;
  size_t pos = 0;
  while (pos < script.size()) {
    size_t end = script.find('\n', pos);
    if (end == std::string_view::npos) end = script.size();
    std::string line(text::Trim(script.substr(pos, end - pos)));
    pos = end + 1;
    // Only a line that starts with "--" is dropped; a "--" later in a line stays in the SQL text.
    if (line.empty() || line.rfind("--", 0) == 0) continue;
    if (!current.empty()) current += '\n';
    current += line;
    if (line.back() == ';') {
      out.push_back(current);
      current.clear();
    }
  }
  // Text after the last ";" still becomes a final statement.
  if (!text::Trim(current).empty()) out.push_back(current);
  return out;
}

std::vector<std::string> FixedTableStatements() { return SplitSqlScript(kMainSchemaSql); }

void CreateFixedTables(sql::Connection& main) {
  sql::Query q("PassTable", main);
  for (const std::string& s : FixedTableStatements()) q.Execute({s, {}});
}

void InsertSingleRows(sql::Connection& main) {
  sql::Query q("PassTable", main);
  q.Execute({"insert into last (aktnum) values (?)", {"1"}});
  q.Execute({"insert into sms (log, pas, st) values (?, ?, ?)", {"", "", "0000"}});
}

}  // namespace tv::dbsetup
