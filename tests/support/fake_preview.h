#pragma once
// A stand-in for the preview program, which test build folders may lack: a script in a folder of its own
// that notes the program folder of each start, one a line. A fixture gives it to the program:
//   program.documents.SetPreviewProgram(preview.Program());

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tv::test {

class FakePreview {
 public:
  FakePreview();

  std::filesystem::path Program() const { return dir_.Path() / "pr"; }
  // The program folders of the starts so far, waiting up to `limit` until there are at least `count`:
  // the preview runs detached, so its note comes a moment after the start (seconds on a loaded machine).
  std::vector<std::string> Shown(size_t count = 1, std::chrono::milliseconds limit = std::chrono::seconds(60)) const;

 private:
  TempDir dir_;
};

}  // namespace tv::test
