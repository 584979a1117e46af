// The embedded engine's page cache as the workstation's attachments size it: the attachment that opens a
// database in this process fixes the cache, the others share it, and the next opening after the last
// attachment has gone sizes it anew.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "support/fresh_database.h"

namespace tv::sql {
namespace {

Credentials WithPageCache(int pages) {
  Credentials credentials = test::EmbeddedCredentials();
  credentials.page_cache = pages;
  return credentials;
}

long long CachePages(Connection& connection) {
  Query q("PageCache", connection);
  return q.Select({"select mon$page_buffers from mon$database", {}}).rows.at(0).at(0).Integer();
}

TEST(EmbeddedPageCache, TheAttachmentThatOpensTheDatabaseSizesItsCacheForEveryOther) {
  test::TempDir dir;
  const std::string database = test::FreshDatabase(dir);
  const std::string other_database = test::FreshDatabase(dir, "OTHER.FDB");

  long long engine_default = 0;
  {
    Connection plain("DataConnection");
    plain.Configure(other_database, WithPageCache(0));
    engine_default = CachePages(plain);
  }
  ASSERT_NE(engine_default, 300);
  ASSERT_NE(engine_default, 700);

  Connection first("DataConnection");
  first.Configure(database, WithPageCache(300));
  EXPECT_EQ(CachePages(first), 300);

  // Later attachments share the cache, asking for more, for none, or for less.
  Connection larger("DataConnection2"), none("DataConnection3"), smaller("SMSCON");
  larger.Configure(database, WithPageCache(1000));
  none.Configure(database, WithPageCache(0));
  smaller.Configure(database, WithPageCache(100));
  EXPECT_EQ(CachePages(larger), 300);
  EXPECT_EQ(CachePages(none), 300);
  EXPECT_EQ(CachePages(smaller), 300);
  EXPECT_EQ(CachePages(first), 300);

  // Another database of the same process keeps a cache of its own.
  Connection elsewhere("DataConnection");
  elsewhere.Configure(other_database, WithPageCache(0));
  EXPECT_EQ(CachePages(elsewhere), engine_default);

  // Once every attachment has gone, the next one sizes the cache again.
  for (Connection* c : {&first, &larger, &none, &smaller}) c->Close();
  Connection next("DataConnection");
  next.Configure(database, WithPageCache(700));
  EXPECT_EQ(CachePages(next), 700);
  next.Close();
  next.Configure(database, WithPageCache(0));
  EXPECT_EQ(CachePages(next), engine_default);
}

TEST(EmbeddedPageCache, AMissingDatabaseIsToldAsWithoutACacheSize) {
  test::TempDir dir;
  const std::string missing = dir.File("NONE.FDB");
  std::string without, with;
  for (auto [pages, message] : {std::pair{0, &without}, std::pair{300, &with}}) {
    Connection c("DataConnection");
    c.Configure(missing, WithPageCache(pages));
    try {
      c.Open();
      ADD_FAILURE() << "opened a missing database with " << pages << " pages";
    } catch (const DbError& e) {
      EXPECT_EQ(e.Failure(), DbFailure::MissingFile) << e.what();
      *message = e.what();
    }
  }
  EXPECT_EQ(with, without);
}

}  // namespace
}  // namespace tv::sql
