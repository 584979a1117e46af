/*
 * Checks that ConnectString writes the database path and login exactly as the client library
 * parses them. Values with a blank are wrapped in double quotes, and quotes or backslashes in
 * unquoted values are kept as they are. A value the library could not read back is refused with a
 * DbError that names the field but never shows the value. Real databases created in folders whose
 * names hold quotes, backslashes and blanks must then open through Configure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sql/create_database.h"
#include "platform/sql/db_error.h"
#include "platform/sql/file_names.h"
#include "platform/sql/query.h"
#include "support/temp_dir.h"

namespace tv::sql {
namespace {

// An empty login still yields charset=UTF8 and user=SYSDBA with no password part; the last case
// shows that a trailing backslash inside quotes is written as it is, before the closing quote.
TEST(ConnectString, WritesEachValueAsTheLibraryReadsIt) {
  struct Case {
    const char* name;
    std::string database;
    Credentials login;
    std::string expected;
  } cases[] = {
      {"embedded file, no login", "/srv/db/DATA.FDB", {}, "service=/srv/db/DATA.FDB charset=UTF8 user=SYSDBA"},
      {"a blank in the path", "/srv/my db/DATA.FDB", {}, "service=\"/srv/my db/DATA.FDB\" charset=UTF8 user=SYSDBA"},
      {"Windows server path", "server:C:\\База\\DATA.FDB", {"SYSDBA", "masterkey"},
       "service=server:C:\\База\\DATA.FDB charset=UTF8 user=SYSDBA password=masterkey"},
      {"quote and backslash in a password", "server/3051:C:\\DATA.FDB", {"SYSDBA", "a\"b\\c'd"},
       "service=server/3051:C:\\DATA.FDB charset=UTF8 user=SYSDBA password=a\"b\\c'd"},
      {"a blank in a password", "host:/d.fdb", {"SYSDBA", "two words\\"},
       "service=host:/d.fdb charset=UTF8 user=SYSDBA password=\"two words\\\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ConnectString(c.database, c.login), c.expected) << c.name;
}

// Each password holds a double quote that quoting could not protect, either after a blank or at
// the start.
TEST(ConnectString, AValueTheLibraryCannotReadIsRefusedWithoutShowingIt) {
  for (const char* password : {"a \"b", "\"leading"}) {
    try {
      ConnectString("host:/d.fdb", {"SYSDBA", password, "UTF8"});
      FAIL() << "no error for " << password;
    } catch (const DbError& e) {
      // The message must carry the password field's label text while leaving out the password
      // itself.
      EXPECT_NE(std::string(e.what()).find("Пароль базы данных"), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find(password), std::string::npos) << "the password is never shown";
    }
  }
}

// Real files in folders whose names hold the characters that broke the connect string.
TEST(ConnectString, DatabasesInFoldersWithQuotesBackslashesAndBlanksOpen) {
  UseUtf8FileNames();
  test::TempDir dir;
  for (const char* folder : {"кавычка\"и\\косая", "с пробелом\\и косой", "обычная"}) {
    SCOPED_TRACE(folder);
    const std::filesystem::path sub = dir.Path() / folder;
    std::filesystem::create_directories(sub);
    const std::string database = (sub / "DATA.FDB").string();
    CreateDatabase(database, {});
    // Empty credentials must attach as the embedded default user, which proves the path was passed
    // through intact.
    Connection c("DataConnection");
    c.Configure(database, {});
    Query q("PassTable", c);
    EXPECT_EQ(q.Select({"select current_user from rdb$database", {}}).rows.at(0).at(0).AsText(), kEmbeddedUser);
  }
}

}  // namespace
}  // namespace tv::sql
