#pragma once
// A fresh database with one table t (id NOT NULL, unit) for the batch tests, and a second attachment
// that shows what is committed.

#include <gtest/gtest.h>

#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/fresh_database.h"

namespace tv::test {

class BatchTable : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.Configure(FreshDatabase(dir), EmbeddedCredentials());
    q.Execute({"CREATE TABLE t (id INTEGER NOT NULL, unit INTEGER)", {}});
    other.Configure(conn.Database(), EmbeddedCredentials());
  }
  // Rows another attachment sees: what is committed.
  long long Committed() { return q_other.Select({"select count(*) from t", {}}).rows[0][0].Integer(); }
  TempDir dir;
  sql::Connection conn{"DataConnection"}, other{"DataConnection2"};
  sql::Query q{"PassTable", conn}, q_other{"PassTable2", other};
};

}  // namespace tv::test
