/*
 * Writes a shell script named xdg-open into a temporary folder and points PATH at that folder
 * alone until destruction restores the old value. Each run of the script appends its arguments to
 * opened.txt, and Opened polls that file.
 */
#include "support/fake_opener.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tv::test {

FakeOpener::FakeOpener() {
  const std::filesystem::path script = dir_.Path() / "xdg-open";
  const std::string notes = (dir_.Path() / "opened.txt").string();
  {
    std::ofstream out(script);
    // printf repeats its format for each argument, so every argument gets a line, and ">>" keeps
    // the lines of earlier calls.
    out << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << notes << "'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  // An unset PATH is restored as an empty one.
  old_path_ = path ? path : "";
  setenv("PATH", dir_.Path().c_str(), 1);
}

FakeOpener::~FakeOpener() { setenv("PATH", old_path_.c_str(), 1); }

std::vector<std::string> FakeOpener::Opened(size_t count, std::chrono::milliseconds limit) const {
  const std::filesystem::path notes = dir_.Path() / "opened.txt";
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    std::vector<std::string> lines;
    std::ifstream in(notes);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // At the deadline, whatever lines exist are returned, possibly fewer than count.
    if (lines.size() >= count || std::chrono::steady_clock::now() >= deadline) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// PATH still names only the folder, so lookups now find no xdg-open at all.
void FakeOpener::Remove() { std::filesystem::remove(dir_.Path() / "xdg-open"); }

}  // namespace tv::test
