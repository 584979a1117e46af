#pragma once
// The two statement runners: ExecSQL for the main database, which writes only while the open month (the
// last row of PERIODMemTable) is selected and otherwise silently does nothing, and SExecSQL for the
// message database, which always runs. Errors reach the caller.

#include "data/connections.h"
#include "platform/memtable/memtable.h"
#include "platform/sql/query.h"

namespace tv::data {

// A change refused because an older (closed) month is selected says so with this text and changes nothing.
inline constexpr const char* kOlderMonthSelected = "Выбран закрытый месяц: изменения не сохранены!";

class StatementRunner {
 public:
  StatementRunner(Connections& db, MemTable& periods) : db_(db), periods_(periods) {}

  void ExecSQL(const sql::Statement& s);
  void SExecSQL(const sql::Statement& s);
  // The open month is selected: the current row of PERIODMemTable is its last.
  bool OpenMonthSelected() const;

 private:
  Connections& db_;
  MemTable& periods_;
};

}  // namespace tv::data
