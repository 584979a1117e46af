#pragma once
// A stand-in for the desktop's xdg-open: a script in a folder of its own that PATH names alone while the
// object lives; every address it is asked to open is noted, one argument a line, for the test to read.

#include <chrono>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tv::test {

class FakeOpener {
 public:
  FakeOpener();
  ~FakeOpener();
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  // The arguments of every call so far, one per line, waiting up to `limit` until there are at least
  // `count`: the opener runs detached, so its note comes a moment after the call returned (seconds on a
  // loaded machine).
  std::vector<std::string> Opened(size_t count = 1, std::chrono::milliseconds limit = std::chrono::seconds(60)) const;
  // Leaves PATH without any xdg-open until the object goes.
  void Remove();

 private:
  TempDir dir_;
  std::string old_path_;
};

}  // namespace tv::test
