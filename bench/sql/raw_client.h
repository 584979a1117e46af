#pragma once
// The Firebird client used bare, as the baseline the program's data layer is measured against in the same
// run: its own attachment, statements prepared once per text, rows fetched into the client's buffers and
// dropped, parameters bound as text or double for the database to convert. Nothing here is kept, cast
// or checked beyond what the client itself needs; failures throw std::runtime_error.

#include <ibase.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sql/query.h"

namespace tv::bench {

class RawClient {
 public:
  explicit RawClient(const std::string& database);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  void Begin();
  void Commit();

  // Reads every row of the select into the statement's buffers; returns how many there were.
  size_t FetchAll(const std::string& select);
  // Runs a statement in the open transaction.
  void Run(const sql::Statement& statement);

 private:
  struct Prepared;
  Prepared& Prepare(const std::string& text);

  isc_db_handle attachment_ = 0;
  isc_tr_handle transaction_ = 0;
  std::map<std::string, std::unique_ptr<Prepared>> prepared_;
};

}  // namespace tv::bench
