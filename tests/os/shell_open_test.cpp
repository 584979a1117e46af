// Web pages go to the desktop's opener as one argument, whatever characters the address holds.

#include "platform/os/shell_open.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fake_opener.h"
#include "support/temp_dir.h"

namespace tv::os {
namespace {

TEST(ShellOpen, HandsTheAddressOverAsOneArgumentThatNoShellReads) {
  tv::test::TempDir dir;
  const std::string trap = (dir.Path() / "ran").string();
  const std::string address = "https://example.org/a b?x=1&y='2';touch " + trap + " $(touch " + trap + ") `touch " +
                              trap + "` \"q\"";
  tv::test::FakeOpener opener;
  ASSERT_TRUE(ShellOpen(address));
  EXPECT_EQ(opener.Opened(), std::vector<std::string>{address});
  EXPECT_FALSE(std::filesystem::exists(trap));
}

TEST(ShellOpen, SaysSoWhenTheDesktopHasNoOpener) {
  tv::test::FakeOpener opener;
  opener.Remove();
  EXPECT_FALSE(ShellOpen("https://example.org/"));
}

}  // namespace
}  // namespace tv::os
