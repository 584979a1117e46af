#pragma once
// The program started without conn.txt (so no database is touched) and with the worker's intervals
// shortened, driven headless; jobs are registered by the tests.

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "support/temp_dir.h"

namespace tv::app::test {
using namespace tv::program;

// A gate a job waits at until the test opens it; the test can wait until the job has reached it.
class Gate {
 public:
  void Arrive();       // the job: note arrival, then wait until opened
  void WaitArrived();  // the test
  void Open();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool arrived_ = false;
  bool open_ = false;
};

class WorkerTest : public ::testing::Test {
 protected:
  // A message stays up 5 s unless a test says otherwise, longer than any test looks at it.
  explicit WorkerTest(WorkerTimings timings = {std::chrono::milliseconds(10), std::chrono::milliseconds(5000),
                                               std::chrono::milliseconds(60)});
  ~WorkerTest() override;

  // Runs script lines; returns what they printed, or "FAILED: <error>".
  std::string Run(const std::string& script);
  // Reads a control's property on the event thread (from a job, or from the test).
  std::string Show(const std::string& control, const std::string& prop = {});

  // Every change of the notice panel, as "shown: TEXT" / "hidden" (recorded on the event thread).
  std::vector<std::string> NoticeChanges();

  tv::test::TempDir dir;
  Program program;
  std::ostringstream out;
  Driver driver{program, out};

 private:
  void Record();
  std::mutex mutex_;
  std::vector<std::string> notices_;
  bool shown_ = false;
  std::string label_;
};

}  // namespace tv::app::test
