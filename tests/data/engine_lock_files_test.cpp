// A program killed while the embedded engine made a database's lock table leaves the table half made. The
// next start makes it anew, unless another program still keeps it open: then the start is refused in words
// that say where the files lie and what to do, and once that program has let go the database opens.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/db_error_text.h"
#include "platform/sql/attach_trial.h"
#include "platform/sql/connection.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "support/fresh_database.h"
#include "support/temp_dir.h"

namespace tv::data {
namespace {

// The lock table the engine makes for the database.
std::filesystem::path LockTableOf(const std::string& database) { return sql::EngineFileOf("fb_lock_", database); }

TEST(EngineLockFiles, AHalfMadeTableKeptOpenIsToldInWordsAndMadeAnewOnceLetGo) {
  test::TempDir dir;
  const std::string database = test::FreshDatabase(dir);
  const std::filesystem::path table = LockTableOf(database);
  ASSERT_FALSE(table.empty());
  // What the killed program left: the table's room taken, nothing written in it yet.
  std::ofstream(table, std::ios::binary) << std::string(1 << 20, '\0');
  // The other program, still running, keeps it open as the engine does.
  const int other = open(table.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_SH), 0);

  sql::Connection c("Probe");
  c.Configure(database, test::EmbeddedCredentials());
  try {
    c.Open();
    ADD_FAILURE() << "opened over a half-made lock table";
  } catch (const sql::DbError& e) {
    EXPECT_EQ(e.Failure(), sql::DbFailure::EngineLockFiles) << e.what();
    EXPECT_EQ(OpenFailureHeadline(e), "Файлы блокировок базы в папке " + sql::EngineLockFolder() +
                                          " оставлены прерванной программой и заняты другой: закройте все программы "
                                          "с этой базой на компьютере и войдите снова.");
  }

  // The other program ends: the next start makes the table anew and works.
  close(other);
  sql::Query q("Probe", c);
  EXPECT_EQ(q.Select({"select count(*) from rdb$database", {}}).rows.at(0).at(0).Integer(), 1);
}

}  // namespace
}  // namespace tv::data
