// A local database's copy holds every account's personal data: whatever the umask and whatever an older
// copy allowed, the engine's backup leaves it to its owner and the operators' group.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/sql/database_copy.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "support/fresh_database.h"

namespace tv::sql {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 0777;
}

TEST(LocalBackupFile, TheCopyIsReadableByItsOwnerAndGroupOnly) {
  test::TempDir dir;
  const std::string database = test::FreshDatabase(dir);
  const mode_t umask_before = ::umask(022);
  struct Old {
    const char* name;
    int mode;  // of an older copy already there; -1: none
  };
  for (const Old old : {Old{"no copy yet", -1}, Old{"an older copy for everyone", 0666}, Old{"owner only", 0600}}) {
    SCOPED_TRACE(old.name);
    const fs::path copy = dir.Path() / "DATA.FDB.month.fbk";
    fs::remove(copy);
    if (old.mode >= 0) {
      std::ofstream(copy) << "old copy";
      ::chmod(copy.c_str(), static_cast<mode_t>(old.mode));
    }
    BackupDatabase(database, LoginFor(database), copy.string());
    EXPECT_EQ(ModeOf(copy), 0640u);
    EXPECT_GT(fs::file_size(copy), 100u) << "the engine's backup, not the old bytes";
  }
  ::umask(umask_before);
}

TEST(LocalBackupFile, ALinkInThePlaceOfTheCopyIsNotFollowed) {
  test::TempDir dir;
  const std::string database = test::FreshDatabase(dir);
  const fs::path elsewhere = dir.Path() / "elsewhere.txt";
  std::ofstream(elsewhere) << "someone else's file";
  ::chmod(elsewhere.c_str(), 0644);
  const fs::path copy = dir.Path() / "DATA.FDB.month.fbk";
  fs::create_symlink(elsewhere, copy);
  EXPECT_THROW(BackupDatabase(database, LoginFor(database), copy.string()), DbError);
  EXPECT_EQ(ModeOf(elsewhere), 0644u);
  std::ifstream in(elsewhere);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "someone else's file");
}

}  // namespace
}  // namespace tv::sql
