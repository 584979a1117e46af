// The workstation's setting of the embedded engine's page cache as a login applies it.

#include <string>

#include "data/db_settings.h"
#include "login_fixture.h"
#include "platform/os/ini_file.h"

namespace tv::login::test {
namespace {

class PageCacheLogin : public LoginTest {
 protected:
  // The settings of the folder with the cache's value; then the program starts and the cashier logs in.
  void LogInWithPageCache(const std::string& value) {
    const std::filesystem::path ini_file = dir.Path() / data::kIniFileName;
    os::IniFile ini = os::IniFile::Load(ini_file);
    ini.Set(data::kDbPageCacheKey, value);
    ini.Save(ini_file);
    Start();
    ASSERT_EQ(LogIn(kCashierPassword), "");
    ASSERT_EQ(Run("get polzovatel\nmessages\n"), "polzovatel=Иванова\n");
  }
  long long CachePages() {
    sql::Query q("PassTable", station->program.db.DataConnection);
    return q.Select({"select mon$page_buffers from mon$database", {}}).rows.at(0).at(0).Integer();
  }
};

TEST_F(PageCacheLogin, TheWorkstationsAttachmentsTakeTheCacheOfTheSettings) {
  LogInWithPageCache("300");
  EXPECT_EQ(CachePages(), 300);
}

TEST_F(PageCacheLogin, AMistypedCacheLogsInWithTheDefault) {
  LogInWithPageCache("300 страниц");
  EXPECT_EQ(CachePages(), data::kDefaultPageCache);
}

}  // namespace
}  // namespace tv::login::test
