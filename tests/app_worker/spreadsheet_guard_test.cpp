// The worker's guard releases the document a failing job was building, so the next document starts clean.

#include <gtest/gtest.h>

#include <sstream>

#include "app/driver.h"
#include "platform/speech/recording_voice.h"
#include "support/temp_dir.h"

namespace tv::app {
using namespace tv::program;
namespace {

using namespace std::chrono_literals;

TEST(SpreadsheetGuard, AJobThatFailsMidDocumentLeavesNoDocumentOpen) {
  test::TempDir dir;
  std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / "k2.xlsx", dir.Path() / "k2.xlsx");
  Program program(dir.Path(), std::make_unique<speech::RecordingVoice>());
  // These shortened intervals keep a posted message up for 5000 ms, longer than the test looks.
  program.pr.SetTimings({10ms, 5000ms, 20ms});
  std::ostringstream out;
  Driver driver(program, out);
  driver.Start();

  bool opened = false;
  // Job 5 opens the template, writes a cell, notes that a document is open, then throws
  // mid-document.
  program.jobs.Register(5, [&] {
    program.documents.OpenTemplate("k2.xlsx").ActiveSheet().Cells(5, 2) = "ДЕТАЛИЗАЦИЯ";
    opened = program.documents.Ap() != nullptr;
    throw std::runtime_error("Строка вне листа");
  });
  program.jobs.HandOver("5");
  driver.WaitIdle();
  EXPECT_TRUE(opened);
  // The guard has released the document after the failure.
  EXPECT_EQ(program.documents.Ap(), nullptr);
  // Posted text carries the exception's type and its message joined by a carriage return.
  EXPECT_EQ(program.g.mes.TakePosted(),
            std::vector<std::string>{"1Exception: std::runtime_error\rException.Message: Строка вне листа"});
  driver.Finish();
}

}  // namespace
}  // namespace tv::app
