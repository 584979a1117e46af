// The command line of tarvelon-db: usage errors, the empty program folder, failures with a clear message,
// and the built tool run from a folder outside the source tree.

#include "setup/tool_cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "platform/sql/query.h"
#include "platform/text/text.h"
#include "read_file.h"
#include "setup/program_folder.h"
#include "support/temp_dir.h"

namespace tv::dbsetup {
namespace {

// Each case is a command line the tool must refuse before doing any work: no command, no folder,
// an unknown command, option values that are missing, not numbers, negative or as large as 200001,
// a date no calendar has, an unknown option, one folder or database too many, or an option that
// does not belong to its command. Every case must give kExitUsage, the usage text on err and
// nothing at all on out.
TEST(ToolCli, UsageErrorsExitWithTwoAndTheUsageText) {
  test::TempDir dir;
  const std::string d = dir.File("x");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"create"},
      {"frobnicate", d},
      {"create", d, "--accounts"},
      {"create", d, "--accounts", "many"},
      {"create", d, "--accounts", "-5"},
      {"create", d, "--accounts", "200001"},
      {"create", d, "--seed", "1x"},
      {"create", d, "--today", "31.02.2026"},
      {"create", d, "--today"},
      {"create", d, "--bogus"},
      {"schema", d, "--accounts", "5"},
      {"schema", d, d + "2"},
      {"workstation"},
      {"workstation", d},
      {"workstation", d, "--database", "srv:/db/DATA.FDB"},
      {"workstation", d, d + "2", "--database", "srv:/db/DATA.FDB", "--user", "OPER"},
      {"workstation", d, "--database", "srv:/db/DATA.FDB", "--user", "OPER", "--admin", "SYSDBA"},
      {"workstation", d, "--user"},
      {"grant", "--user", "OPER"},
      {"grant", "srv:/db/DATA.FDB"},
      {"grant", "srv:/db/DATA.FDB", "srv:/db2/DATA.FDB", "--user", "OPER"},
      {"grant", "srv:/db/DATA.FDB", "--user", "OPER", "--bogus"},
      {"grant", "srv:/db/DATA.FDB", "--user", "OPER", "--service"},
      {"workstation", d, "--database", "srv:/db/DATA.FDB", "--user", "OPER", "--service", "9481"},
  };
  for (const auto& args : cases) {
    std::ostringstream out, err;
    // PrintToString names the failing argument list, since the loop alone would not show which
    // case broke.
    EXPECT_EQ(RunTool(args, out, err), kExitUsage) << ::testing::PrintToString(args);
    EXPECT_NE(err.str().find("Использование:"), std::string::npos);
    EXPECT_TRUE(out.str().empty());
  }
  // None of the cases may create the folder d, so every refusal happens before any file is
  // written.
  EXPECT_FALSE(std::filesystem::exists(d));
}

// The server's commands refuse what cannot name a server's databases or a database user before they read a
// password or write anything.
TEST(ToolCli, TheServersCommandsRefuseABadDatabaseOrUserClearly) {
  test::TempDir dir;
  const std::string d = dir.File("ws");
  struct Case {
    std::vector<std::string> args;
    const char* told;
  };
  // Each case is well formed for the parser but names a database without a server, a file other
  // than DATA.FDB, or a user or admin name that is refused; told is a fragment the error text must
  // contain.
  for (const Case& c : {
           Case{{"workstation", d, "--database", "/local/DATA.FDB", "--user", "OPER"}, "не указан сервер"},
           Case{{"grant", "srv:/db/OTHER.FDB", "--user", "OPER"}, "не оканчивается на DATA.FDB"},
           Case{{"workstation", d, "--database", "srv:/db/DATA.FDB", "--user", "oper; drop"}, "не годится"},
           Case{{"grant", "srv:/db/DATA.FDB", "--user", "OPER", "--admin", "1ADMIN"}, "не годится"},
       }) {
    // Two password lines are offered so that a command that did prompt would find input; tellg
    // staying at 0 shows that none was consumed.
    std::istringstream in("secret\nsecret\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunTool(c.args, in, out, err), kExitFailure) << ::testing::PrintToString(c.args);
    EXPECT_NE(err.str().find(c.told), std::string::npos) << err.str();
    EXPECT_EQ(in.tellg(), 0) << "no password read";
  }
  EXPECT_FALSE(std::filesystem::exists(d));
}

TEST(ToolCli, SchemaMakesEmptyTablesWithTheirSingleRows) {
  test::TempDir dir;
  std::ostringstream out, err;
  // The three-stream RunTool overload is used here, so schema must finish without reading any
  // input.
  ASSERT_EQ(RunTool({"schema", dir.File("empty")}, out, err), kExitOk) << err.str();
  sql::Connection c("DataConnection");
  c.Configure(dir.File("empty/DATA.FDB"), {});
  sql::Query q("PassTable", c);
  auto count = [&](const std::string& table) {
    return q.Select({"select count(*) from " + table, {}}).rows[0][0].Integer();
  };
  // The monthly tables carry a suffix: the text of the single period row's per column with its
  // first character dropped. That suffix is appended to kart, nach, saldo and the other per-month
  // names.
  const std::string suffix = q.Select({"select per from period", {}}).rows.at(0).at(0).Text().substr(1);
  for (const char* table : {"kart", "kart_u", "counts", "nach", "saldo", "plat", "tarif", "udob"})
    EXPECT_EQ(count(table + suffix), 0) << table;
  for (const char* table : {"pass", "np", "ulic", "vid_nachis", "graf", "fias", "NEW_TABLE"})
    EXPECT_EQ(count(table), 0) << table;
  // A new installation takes payments at once: the standard kinds, the card's "о" among them.
  EXPECT_EQ(count("korr"), 12);
  // Only the name column is compared, although kvit is selected too.
  EXPECT_EQ(q.Select({"select name, kvit from korr where kod = 'о'", {}}).rows.at(0).at(0).Text(), "Касса");
  EXPECT_EQ(count("period"), 1);
  EXPECT_EQ(count("last"), 1);
  EXPECT_EQ(count("sms"), 1);
  EXPECT_EQ(q.Select({"select aktnum from last", {}}).rows[0][0].Text(), "1");
  EXPECT_EQ(q.Select({"select st from sms", {}}).rows[0][0].Text(), "0000");
  // The data connection is closed before the second database, MES.FDB, is opened under its own
  // connection name.
  c.Close();
  sql::Connection m("SMSCON");
  m.Configure(dir.File("empty/MES.FDB"), {});
  EXPECT_EQ(sql::Query("smstab", m).Select({"select count(*) from stopi" + suffix, {}}).rows[0][0].Integer(), 0);
}

// Run as its own process: the tool sets the file-name character set before Firebird's first use, which in
// this test program has long happened.
TEST(ToolCli, AFolderWithRussianLettersIsWrittenToConnTxtInWindows1251) {
  test::TempDir dir;
  const std::filesystem::path folder = dir.Path() / "Демо папка";
  // LC_ALL=C keeps the environment from supplying a Cyrillic encoding. Output and errors go to
  // out.txt, which is shown if the run fails.
  const std::string command = "LC_ALL=C '" + std::string(TARVELON_DB_TOOL) + "' schema '" + folder.string() + "' > '" +
                              dir.File("out.txt") + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir.File("out.txt"));
  const std::string path = (folder / "DATA.FDB").string();
  const std::string bytes = ReadFile(folder / "conn.txt");
  // conn.txt is CRLF lines in Windows-1251: an empty line, the database path twice, then three
  // zeros.
  EXPECT_EQ(bytes, text::ToCp1251("\r\n" + path + "\r\n" + path + "\r\n0\r\n0\r\n0\r\n"));
  EXPECT_NE(bytes.find("\xc4\xe5\xec\xee"), std::string::npos);  // "Демо" in Windows-1251
  // rfind starting at position 0 checks only whether the file begins with the UTF-8 byte-order
  // mark.
  EXPECT_EQ(bytes.rfind("\xef\xbb\xbf", 0), std::string::npos);  // no byte-order mark
  EXPECT_TRUE(std::filesystem::exists(folder / "MES.FDB"));
}

TEST(ToolCli, AFailureExitsWithOneAndItsMessage) {
  test::TempDir dir;
  // A file where the folder should be.
  std::ofstream(dir.File("plain")) << "x";
  std::ostringstream out, err;
  EXPECT_EQ(RunTool({"create", dir.File("plain"), "--accounts", "1"}, out, err), kExitFailure);
  EXPECT_NE(err.str().find("plain"), std::string::npos) << err.str();
  // The failed run leaves the file's one byte as it was.
  EXPECT_EQ(ReadFile(dir.File("plain")), "x");
}

TEST(ToolCli, TheBuiltToolRunsOutsideTheSourceTree) {
  test::TempDir dir;
  // The command first changes into the temporary folder, so the relative folder "made" is created
  // there and not in the source tree.
  const std::string command =
      "cd '" + dir.Path().string() + "' && '" + TARVELON_DB_TOOL + "' create made --accounts 2 --seed 3 > out.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(dir.Path() / "out.txt");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "made" / "DATA.FDB"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "made" / "MES.FDB"));
  const std::string usage = "cd '" + dir.Path().string() + "' && '" + TARVELON_DB_TOOL + "' > /dev/null 2>&1";
  // std::system returns a wait status; WIFEXITED and WEXITSTATUS decode it to show that the tool,
  // run with no arguments, exits normally with kExitUsage.
  const int status = std::system(usage.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitUsage);
}

}  // namespace
}  // namespace tv::dbsetup
