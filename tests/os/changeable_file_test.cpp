#include "platform/os/changeable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace tv::os {
namespace {

namespace fs = std::filesystem;

// An operator's account and the operators' group it belongs to; the tests run as root and hand files to
// these ids with chown.
constexpr uid_t kOperator = 4242;
constexpr gid_t kOperators = 5000;
const Account kOperatorAccount{kOperator, {kOperator, kOperators}};

struct Owner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};
constexpr Owner kRootFolder{0, 0, 0755};

void Give(const fs::path& path, const Owner& o) {
  ASSERT_EQ(::lchown(path.c_str(), o.uid, o.gid), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), o.mode), 0) << path;
}

// The layout of a program folder under a parent folder; what the operator's account could change.
TEST(ChangeableFile, OwnersAndModesOfTheFileAndEveryFolderAboveIt) {
  struct Case {
    const char* what;
    Owner parent;
    Owner folder;
    Owner file;
    const char* changeable;  // "file", "folder", "parent" or "" for nothing
  };
  for (const Case& c : {
           Case{"the administrator's folder and file", kRootFolder, {0, 0, 0755}, {0, 0, 0640}, ""},
           Case{"the operator's own folder and file", kRootFolder, {kOperator, kOperator, 0700},
                {kOperator, kOperator, 0600}, "file"},
           Case{"her own file, read-only, in the administrator's folder", kRootFolder, {0, 0, 0755},
                {kOperator, kOperator, 0400}, "file"},
           Case{"the group's folder: the file replaced by a rename", kRootFolder, {0, kOperators, 02770},
                {0, kOperators, 0640}, "folder"},
           Case{"the group's sticky folder, the administrator's file", kRootFolder, {0, kOperators, 03770},
                {0, kOperators, 0640}, ""},
           Case{"the group's sticky folder, a file the group may write", kRootFolder, {0, kOperators, 03770},
                {0, kOperators, 0660}, "file"},
           Case{"the group's sticky folder, her own file", kRootFolder, {0, kOperators, 03770},
                {kOperator, kOperators, 0600}, "file"},
           Case{"a sticky folder that is hers", kRootFolder, {kOperator, kOperator, 01755}, {0, 0, 0640},
                "folder"},
           Case{"a folder everyone may write", kRootFolder, {0, 0, 0757}, {0, 0, 0640}, "folder"},
           Case{"another group's folder", kRootFolder, {0, 6000, 0770}, {0, 6000, 0640}, ""},
           Case{"the administrator's folder in her home", {kOperator, kOperator, 0755}, {0, 0, 0755},
                {0, 0, 0640}, "parent"},
       }) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path parent = dir.Path() / "home";
    const fs::path folder = parent / "tarvelon";
    const fs::path file = folder / "tarvelon.ini";
    fs::create_directories(folder);
    std::ofstream(file) << "service.password = 1\n";
    Give(file, c.file);
    Give(folder, c.folder);
    Give(parent, c.parent);
    const std::string want = c.changeable;
    const std::optional<fs::path> found = ChangeableBy(file, kOperatorAccount);
    if (want.empty())
      EXPECT_EQ(found, std::nullopt) << *found;
    else
      EXPECT_EQ(found, want == "file" ? file : want == "folder" ? folder : parent);
  }
}

TEST(ChangeableFile, ALinkIsJudgedWithWhereItLeads) {
  test::TempDir dir;
  const fs::path hers = dir.Path() / "hers";
  const fs::path admins = dir.Path() / "admins";
  fs::create_directories(hers);
  fs::create_directories(admins);
  std::ofstream(hers / "tarvelon.ini") << "service.password = 1\n";
  fs::create_symlink(hers / "tarvelon.ini", admins / "tarvelon.ini");
  Give(hers / "tarvelon.ini", {kOperator, kOperator, 0600});
  Give(hers, {kOperator, kOperator, 0700});
  EXPECT_EQ(ChangeableBy(admins / "tarvelon.ini", kOperatorAccount), hers / "tarvelon.ini");
  // The same file reached through a link in a folder of hers, and a file that is not there.
  Give(hers / "tarvelon.ini", {0, 0, 0640});
  fs::create_symlink(admins, hers / "link");
  fs::remove(admins / "tarvelon.ini");
  fs::copy_file(hers / "tarvelon.ini", admins / "tarvelon.ini");
  EXPECT_EQ(ChangeableBy(admins / "tarvelon.ini", kOperatorAccount), std::nullopt);
  EXPECT_EQ(ChangeableBy(hers / "link" / "tarvelon.ini", kOperatorAccount), hers);
  EXPECT_EQ(ChangeableBy(admins / "missing.ini", kOperatorAccount), admins / "missing.ini");
}

TEST(ChangeableFile, TheRunningAccountIsThisProcesssUser) {
  const Account running = Account::Running();
  EXPECT_EQ(running.uid, ::geteuid());
  ASSERT_FALSE(running.groups.empty());
  EXPECT_EQ(running.groups.front(), ::getegid());
}

// The initial namespace's map is the one identity line, as the kernel pads it; any other is a user
// namespace's (`unshare -r` maps the account to 0; a container maps ranges; nested ones may map 0 to 0).
TEST(ChangeableFile, OnlyTheWholeIdentityUidMapIsNoUserNamespace) {
  struct Case {
    const char* map;
    bool identity;
  } cases[] = {
      {"         0          0 4294967295\n", true},
      {"0 0 4294967295", true},
      {"         0       4242          1\n", false},
      {"         0          0          1\n", false},
      {"         0          0 4294967295\n         1          1          1\n", false},
      {"         0     100000      65536\n", false},
      {"", false},
      {"0 0", false},
      {"0 0 4294967295x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IdentityUidMap(c.map), c.identity) << c.map;
  // The tests do not run in a user namespace of their own.
  EXPECT_FALSE(InUserNamespace());
}

}  // namespace
}  // namespace tv::os
