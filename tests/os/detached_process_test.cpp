// Programs started to live on by themselves: one that runs, and the reasons one cannot be started, told
// by the start itself (the program is not the caller's child, so nothing else would ever hear of it).

#include "platform/os/detached_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"

namespace tv::os {
namespace {

std::filesystem::path Script(const tv::test::TempDir& dir, const std::string& name, const std::string& text,
                             std::filesystem::perms perms) {
  const auto file = dir.Path() / name;
  std::ofstream(file) << text;
  std::filesystem::permissions(file, perms);
  return file;
}

TEST(DetachedProcess, AProgramThatRunsGetsItsArguments) {
  tv::test::TempDir dir;
  const auto note = dir.Path() / "note";
  const auto program = Script(dir, "pr", "#!/bin/sh\necho \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"\n",
                              std::filesystem::perms::owner_all);
  EXPECT_EQ(StartDetachedFailure(program, {"папка с пробелом", note.string()}), "");
  // Detached: its note comes a moment after the start returned.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !std::filesystem::exists(note) && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(note);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "папка с пробелом");
}

struct Unstartable {
  const char* name;
  const char* text;  // nullptr: no file
  std::filesystem::perms perms;
  const char* reason;
};

TEST(DetachedProcess, AProgramThatCannotStartIsToldWithTheReason) {
  using std::filesystem::perms;
  for (const Unstartable& c : {
           Unstartable{"no file", nullptr, perms::none, "No such file or directory"},
           Unstartable{"not executable", "#!/bin/sh\n", perms::owner_read | perms::owner_write, "Permission denied"},
           Unstartable{"no program at all", "just text\n", perms::owner_all, "Exec format error"},
           Unstartable{"an interpreter that is not there", "#!/nonexistent/sh\n", perms::owner_all,
                       "No such file or directory"},
       }) {
    SCOPED_TRACE(c.name);
    tv::test::TempDir dir;
    const auto program = c.text ? Script(dir, "pr", c.text, c.perms) : dir.Path() / "pr";
    EXPECT_EQ(StartDetachedFailure(program, {"x"}), c.reason);
    EXPECT_FALSE(StartDetached(program, {"x"}));
  }
}

}  // namespace
}  // namespace tv::os
