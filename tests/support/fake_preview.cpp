#include "support/fake_preview.h"

#include <fstream>
#include <thread>

namespace tv::test {

// Writes an executable script at Program() that appends its first argument to shown.txt; Shown
// polls that file.
FakePreview::FakePreview() {
  const std::string notes = (dir_.Path() / "shown.txt").string();
  {
    std::ofstream out(Program());
    // Only $1 is noted; any further arguments are ignored.
    out << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << notes << "'\n";
  }
  std::filesystem::permissions(Program(), std::filesystem::perms::owner_all);
}

std::vector<std::string> FakePreview::Shown(size_t count, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    std::vector<std::string> lines;
    std::ifstream in(dir_.Path() / "shown.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // At the deadline, the lines found so far are returned, even if fewer than count.
    if (lines.size() >= count || std::chrono::steady_clock::now() >= deadline) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace tv::test
