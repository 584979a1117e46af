/*
 * Runs the trial attachment's child on a program thread and reports back to the event thread.
 * Start builds a State shared by the watching thread, the posted closures and the AttachWait
 * handle. Watch polls the child with a growing sleep, posts each new whole second waited, kills
 * the child at the limit or when stopped or given up, and posts Done at the end. given_up is
 * atomic because the event thread sets it while the watcher reads it, and each posted closure
 * checks it before calling back, so GiveUp silences both callbacks.
 */
#include "program/attach_wait.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <stop_token>
#include <thread>

#include "program/connection_reason.h"
#include "program/connection_settings.h"
#include "program/loading_mark.h"
#include "program/program.h"
#include "platform/sql/attach_trial.h"
#include "platform/sql/db_error.h"

namespace tv::program {

struct AttachWait::State {
  State(const AttachTrialSetup& setup, const std::vector<std::string>& databases, const std::string& user)
      : run(setup.program, databases, user), limit(setup.limit), first(databases.front()) {}
  sql::AttachTrialRun run;  // the watching thread's alone once it started
  std::chrono::milliseconds limit;
  std::string first;
  std::atomic<bool> given_up{false};
};

namespace {

// The child is looked at often at first (a trial that gets through takes a fraction of a second), then
// every 10 ms; the wall clock, not the program's: the child waits in real time.
void Watch(const std::shared_ptr<AttachWait::State>& state, Program& p, const AttachWait::Waited& waited,
           const AttachWait::Done& done, LoadingMark mark, std::stop_token stop) {
  const auto began = std::chrono::steady_clock::now();
  // The sleep doubles from 0.5 ms through 1, 2, 4 and 8 ms, then stays at 10 ms.
  auto step = std::chrono::microseconds(500);
  long told = 0;
  while (!state->run.Poll()) {
    const auto spent = std::chrono::steady_clock::now() - began;
    // When stopped or given up, the child is killed and the loading ends here; no Done is posted,
    // since nobody waits for it.
    if (stop.stop_requested() || state->given_up) {
      state->run.Kill();
      mark.Done();
      return;
    }
    // At the limit the loop is left rather than returned from, so that the outcome below is read
    // and Done is posted.
    if (spent >= state->limit) {
      state->run.Kill();
      break;
    }
    const long seconds = static_cast<long>(std::chrono::floor<std::chrono::seconds>(spent).count());
    // A second is posted only when its floor changes, so Waited comes at most once a second;
    // second 0 is never posted, since told starts at 0.
    if (seconds != told) {
      told = seconds;
      p.loop.Post([state, waited, seconds] {
        if (!state->given_up) waited(seconds);
      });
    }
    std::this_thread::sleep_for(step);
    step = std::min(step * 2, std::chrono::microseconds(10000));
  }
  std::optional<std::string> problem;
  if (state->run.Outcome() == sql::AttachTrial::TimedOut) {
    // Rounded up, so a limit of 2500 ms is reported as 3 s.
    const long seconds = static_cast<long>(std::chrono::ceil<std::chrono::seconds>(state->limit).count());
    std::cerr << "tarvelon: the trial attachment to " << state->first << " still waited after " << seconds
              << " s and was killed: the engine's lock files in " << sql::EngineLockFolder()
              << " are held by another program\n";
    problem = EngineLockWaitReason(seconds);
  }
  // The loading ends once the end has been shown, or with the closure when the loop has closed.
  p.loop.Post([state, done, problem, mark]() mutable {
    // mark.Done runs after done on the event thread, so the loading lasts until the end has been
    // shown.
    if (!state->given_up) done(problem);
    mark.Done();
  });
}

}  // namespace

std::shared_ptr<AttachWait> AttachWait::Start(Program& p, const std::vector<std::string>& databases,
                                              const sql::Credentials& credentials, Waited waited, Done done) {
  const AttachTrialSetup setup = AttachTrialInUse();
  auto state = std::make_shared<State>(setup, databases, credentials.user);
  if (state->run.Outcome() == sql::AttachTrial::NoProgram)
    std::cerr << "tarvelon: " << setup.program.string()
              << " could not be started: the databases are opened without a time limit\n";
  // Not running means nothing to wait for: nullptr, and the caller goes on at once.
  if (!state->run.Running()) return nullptr;
  LoadingMark mark(p);
  // Program is captured by reference; the thread gets its stop token from p.threads.
  p.threads.Start("attach trial", [state, &p, waited = std::move(waited), done = std::move(done),
                                   mark](std::stop_token stop) { Watch(state, p, waited, done, mark, stop); });
  return std::make_shared<AttachWait>(state);
}

void AttachWait::GiveUp() { state_->given_up = true; }

bool AttachWait::GivenUp() const { return state_->given_up; }

}  // namespace tv::program
