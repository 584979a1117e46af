/*
 * Lets tests watch the worker: Gate holds a job at a known point, with Arrive flagging arrival and
 * blocking until Open, and WaitArrived blocking the test until arrival. One mutex guards both
 * flags, and each change notifies all waiters. WorkerTest builds the program, shortens its
 * timings, hooks Record to every form change and starts the driver. Record keeps only transitions
 * of the notice panel for NoticeChanges.
 */
#include "worker_fixture.h"

#include "platform/speech/recording_voice.h"
#include "support/driver_script.h"

namespace tv::app::test {
using namespace tv::program;

void Gate::Arrive() {
  std::unique_lock lock(mutex_);
  arrived_ = true;
  cv_.notify_all();
  cv_.wait(lock, [this] { return open_; });
}

void Gate::WaitArrived() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return arrived_; });
}

void Gate::Open() {
  std::lock_guard lock(mutex_);
  open_ = true;
  cv_.notify_all();
}

// dir is declared before program and driver after program and out, so dir.Path() and the driver's
// references are valid here.
WorkerTest::WorkerTest(WorkerTimings timings) : program(dir.Path(), std::make_unique<speech::RecordingVoice>()) {
  program.pr.SetTimings(timings);
  program.form.SetChangeListener([this] { Record(); });
  driver.Start();
  // The login panel's fade-in is not what these tests watch; "wait idle" need not wait for it.
  program.form.FloatAnimation1.Stop();
}

WorkerTest::~WorkerTest() { driver.Finish(); }

std::string WorkerTest::Run(const std::string& script) {
  return tv::test::RunDriverScript(driver, out, script);
}

std::string WorkerTest::Show(const std::string& control, const std::string& prop) {
  // Invoke runs the read on the event loop, so a control is read on the event thread even from a
  // job.
  return program.loop.Invoke([&] { return driver.Show(control, prop); });
}

void WorkerTest::Record() {
  const bool shown = program.form.Imes2.Visible();
  const std::string& label = program.form.labmes2.Text();
  std::lock_guard lock(mutex_);
  // A hidden panel staying hidden, or a shown panel keeping the same label, is skipped; only a
  // change of visibility or label is appended.
  if (shown == shown_ && (!shown || label == label_)) return;
  shown_ = shown;
  label_ = label;
  notices_.push_back(shown ? "shown: " + label : "hidden");
}

std::vector<std::string> WorkerTest::NoticeChanges() {
  std::lock_guard lock(mutex_);
  return notices_;
}

}  // namespace tv::app::test
