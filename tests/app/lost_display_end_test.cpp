// The end after a lost display, in a process of its own since it ends the process: the spreadsheet
// converter the program started goes with it, its processes and its profile folder in the temporary folder,
// as they go when a signal closes the window.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/end_on_exit.h"
#include "platform/office/libreoffice.h"
#include "platform/speech/recording_voice.h"
#include "support/temp_dir.h"

namespace tv::app {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The processes whose command line names something under `folder`: "id name".
std::vector<std::string> ProcessesUsing(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    std::string line = Read(entry.path() / "cmdline");
    std::replace(line.begin(), line.end(), '\0', ' ');
    if (line.find(folder.string()) == std::string::npos) continue;
    std::string name = Read(entry.path() / "comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    found.push_back(entry.path().filename().string() + " " + name);
  }
  return found;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// The status the end gives; 3 when the converter could not be started at all.
constexpr int kNoConverter = 3;

TEST(LostDisplayEnd, TakesTheConverterAndItsProfileFolderWithIt) {
  test::TempDir dir;
  const fs::path temp = dir.Path() / "temp";
  const fs::path folder = dir.Path() / "program";
  fs::create_directories(temp);
  fs::create_directories(folder);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A converter of the program's own, with its profile in a temporary folder of the test's.
    setenv("TMPDIR", temp.c_str(), 1);
    unsetenv("TARVELON_OFFICE_PIPE");
    try {
      office::LibreOffice::Shared().Start();
    } catch (...) {
      _exit(kNoConverter);
    }
    program::Program program{folder, std::make_unique<speech::RecordingVoice>()};
    EndAfterLostDisplay(program);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), kNoConverter) << "LibreOffice did not start";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ProcessesUsing(temp), std::vector<std::string>{});
  EXPECT_EQ(Entries(temp), std::vector<std::string>{});
}

}  // namespace
}  // namespace tv::app
