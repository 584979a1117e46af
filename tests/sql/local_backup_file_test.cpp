// A local database's copy holds every account's personal data: whatever the umask and whatever an older
// copy allowed, the engine's backup and the copy of its pages leave it to its owner and the operators'
// group.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/sql/database_copy.h"
#include "platform/sql/db_error.h"
#include "platform/sql/page_copy.h"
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

// The engine's backup, or a copy of the database's pages.
void TakeCopy(bool pages, const std::string& database, const fs::path& copy) {
  if (pages)
    TakePageCopy(database, LoginFor(database), copy.string());
  else
    BackupDatabase(database, LoginFor(database), copy.string());
}

TEST(LocalBackupFile, TheCopyIsReadableByItsOwnerAndGroupOnly) {
  test::TempDir dir;
  const std::string database = test::FreshDatabase(dir);
  struct Old {
    const char* name;
    int mode;  // of an older copy already there; -1: none
  };
  for (const bool pages : {false, true})
    for (const mode_t umask : {022, 0})
      for (const Old old : {Old{"no copy yet", -1}, Old{"an older copy for everyone", 0666}, Old{"owner only", 0600}}) {
        SCOPED_TRACE(std::string(pages ? "pages, " : "backup, ") + old.name + ", umask " + std::to_string(umask));
        const mode_t umask_before = ::umask(umask);
        const fs::path copy = dir.Path() / (pages ? "DATA.FDB.month.nbk" : "DATA.FDB.month.fbk");
        fs::remove(copy);
        if (old.mode >= 0) {
          std::ofstream(copy) << "old copy";
          ::chmod(copy.c_str(), static_cast<mode_t>(old.mode));
        }
        TakeCopy(pages, database, copy);
        ::umask(umask_before);
        EXPECT_EQ(ModeOf(copy), 0640u);
        EXPECT_GT(fs::file_size(copy), 100u) << "the engine's copy, not the old bytes";
      }
}

// A link planted in the place of the copy (or of the copy of pages while it is written) never leads the
// copy into another file: the backup is refused, the copy of pages replaces the link itself.
TEST(LocalBackupFile, ALinkInThePlaceOfTheCopyIsNotFollowed) {
  struct Case {
    bool pages;
    bool at_partial;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.pages ? "pages" : "backup") + (c.at_partial ? ", at the partial copy" : ""));
    test::TempDir dir;
    const std::string database = test::FreshDatabase(dir);
    const fs::path elsewhere = dir.Path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "someone else's file";
    ::chmod(elsewhere.c_str(), 0644);
    const fs::path copy = dir.Path() / (c.pages ? "DATA.FDB.month.nbk" : "DATA.FDB.month.fbk");
    fs::create_symlink(elsewhere, c.at_partial ? fs::path(PartialCopyPath(copy.string())) : copy);
    if (c.pages) {
      TakeCopy(true, database, copy);
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy)));
      EXPECT_FALSE(fs::exists(fs::symlink_status(PartialCopyPath(copy.string()))));
    } else {
      EXPECT_THROW(TakeCopy(false, database, copy), DbError);
    }
    EXPECT_EQ(ModeOf(elsewhere), 0644u);
    std::ifstream in(elsewhere);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "someone else's file");
  }
}

}  // namespace
}  // namespace tv::sql
