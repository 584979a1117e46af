#include "platform/os/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/os/whole_file.h"
#include "support/temp_dir.h"

namespace tv::os {
namespace {

namespace fs = std::filesystem;

TEST(IniFile, SavedReadableByItsOwnerOnlyAlsoOverAnOpenFile) {
  test::TempDir dir;
  const fs::path file = dir.Path() / "tarvelon.ini";
  std::ofstream(file) << "old = 1\n";
  fs::permissions(file, fs::perms::all);
  IniFile ini;
  ini.Set("database.password", "o'k \"x\"");
  ini.Set("service.password", "9481");
  ini.Save(file);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  const IniFile back = IniFile::Load(file);
  EXPECT_EQ(back.Get("database.password"), "o'k \"x\"");
  EXPECT_EQ(back.Get("service.password"), "9481");
  EXPECT_FALSE(back.Has("old"));
}

TEST(IniFile, WhatCannotBeReadGivesNoKeys) {
  test::TempDir dir;
  fs::create_directory(dir.Path() / "folder.ini");
  EXPECT_FALSE(IniFile::Load(dir.Path() / "folder.ini").Has("service.password"));
  EXPECT_FALSE(IniFile::Load(dir.Path() / "missing.ini").Has("service.password"));
  // A FIFO with no writer is not waited on, and a file past the bound of settings is not read into memory.
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo.ini").c_str(), 0600), 0);
  EXPECT_FALSE(IniFile::Load(dir.Path() / "fifo.ini").Has("service.password"));
  std::ofstream(dir.Path() / "huge.ini") << "service.password = 1\n" << std::string(kLargestSettingsFile, '#');
  EXPECT_FALSE(IniFile::Load(dir.Path() / "huge.ini").Has("service.password"));
  EXPECT_THROW(IniFile().Save(dir.Path() / "folder.ini"), std::runtime_error);
}

// A value is saved only as the reader gives it back; one that would come back otherwise leaves the file as
// it was.
TEST(IniFile, AValueReadBackOtherwiseIsNotSaved) {
  test::TempDir dir;
  const fs::path file = dir.Path() / "tarvelon.ini";
  std::ofstream(file) << "database.password = before\n";
  const std::vector<std::string> changed = {" lead", "trail ", "tab\t", "two\nlines", "cr\r", std::string("nul\0x", 5)};
  for (const std::string& value : changed) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(IniFile::KeepsExactly(value));
    IniFile ini;
    ini.Set("database.password", value);
    EXPECT_THROW(ini.Save(file), std::runtime_error);
    EXPECT_EQ(IniFile::Load(file).Get("database.password"), "before");
  }
  for (const std::string value : {"", "in side", "\"quoted\"", "a=b # c"}) {
    SCOPED_TRACE(value);
    IniFile ini;
    ini.Set("database.password", value);
    ini.Save(file);
    EXPECT_EQ(IniFile::Load(file).Get("database.password", "?"), value);
  }
}

}  // namespace
}  // namespace tv::os
