/*
 * Tests SingleInstance, which lets one process per name and account hold a mark in a folder. Rival
 * holders run as forked children whose exit codes report whether they came first. The tests cover
 * a crashed holder, programs the holder starts, a second hold in the same process, an unusable
 * folder and the default folder taken from XDG_RUNTIME_DIR.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/single_instance.h"
#include "support/temp_dir.h"

// The environment handed to posix_spawn so the helper runs with this process's variables.
extern char** environ;

namespace tv::os {
namespace {

// Runs `body` in a child process and returns its exit code.
template <typename Body>
int InChild(Body body) {
  const pid_t pid = fork();
  // _exit ends the child without running the parent's atexit handlers or test teardown copied by
  // fork.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives -1, which neither 0 nor 1 can be mistaken for.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int FirstInChild(const std::filesystem::path& folder) {
  return InChild([&] { return SingleInstance("TARVELON", folder).IsFirst() ? 1 : 0; });
}

TEST(SingleInstance, SecondProcessLearnsItIsSecond) {
  test::TempDir dir;
  {
    SingleInstance running("TARVELON", dir.Path());
    ASSERT_TRUE(running.IsFirst());
    EXPECT_EQ(FirstInChild(dir.Path()), 0);
  }
  EXPECT_EQ(FirstInChild(dir.Path()), 1);  // a clean end frees the mark
}

TEST(SingleInstance, ACrashedHolderLeavesNothingBehind) {
  test::TempDir dir;
  int ready[2];
  // The parent blocks on this pipe until the holder has taken the mark, so the check below cannot
  // run first.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    SingleInstance running("TARVELON", dir.Path());
    const char ok = running.IsFirst() ? '1' : '0';
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, '1');
  EXPECT_FALSE(SingleInstance("TARVELON", dir.Path()).IsFirst());

  kill(holder, SIGKILL);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  // The lock file outlives its killed holder, yet the next line is first: the mark is the lock a
  // living process holds, not the file existing.
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / ("TARVELON-" + std::to_string(getuid()) + ".lock")));
  EXPECT_TRUE(SingleInstance("TARVELON", dir.Path()).IsFirst());
  close(ready[0]);
  close(ready[1]);
}

TEST(SingleInstance, ProgramsStartedByTheHolderDoNotKeepTheMark) {
  test::TempDir dir;
  pid_t helper = 0;
  {
    SingleInstance running("TARVELON", dir.Path());
    ASSERT_TRUE(running.IsFirst());
    char sleep_path[] = "/bin/sleep";
    char seconds[] = "30";
    char* argv[] = {sleep_path, seconds, nullptr};
    // The helper outlives the scope below; the mark is still free once the holder ends.
    ASSERT_EQ(posix_spawn(&helper, sleep_path, nullptr, nullptr, argv, environ), 0);
  }
  EXPECT_TRUE(SingleInstance("TARVELON", dir.Path()).IsFirst());
  kill(helper, SIGKILL);
  waitpid(helper, nullptr, 0);
}

TEST(SingleInstance, OneProcessCannotHoldItTwice) {
  test::TempDir dir;
  SingleInstance first("TARVELON", dir.Path());
  SingleInstance second("TARVELON", dir.Path());
  EXPECT_TRUE(first.IsFirst());
  EXPECT_FALSE(second.IsFirst());
  SingleInstance other_program("OTHER", dir.Path());
  EXPECT_TRUE(other_program.IsFirst());
}

TEST(SingleInstance, WithoutAUsableFolderTheProgramIsLetRun) {
  test::TempDir dir;
  EXPECT_TRUE(SingleInstance("TARVELON", dir.Path() / "missing" / "folder").IsFirst());
}

TEST(SingleInstance, TheRuntimeFolderIsTheDefault) {
  test::TempDir dir;
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  EXPECT_EQ(SingleInstance::DefaultFolder(), dir.Path());
  {
    SingleInstance running;
    EXPECT_TRUE(running.IsFirst());
    EXPECT_EQ(running.LockFile().parent_path(), dir.Path());
  }
  // A runtime folder that does not exist falls back to the system temporary folder.
  setenv("XDG_RUNTIME_DIR", (dir.Path() / "gone").c_str(), 1);
  EXPECT_EQ(SingleInstance::DefaultFolder(), std::filesystem::temp_directory_path());
  if (saved != nullptr) {
    setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
}  // namespace tv::os
