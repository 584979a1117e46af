#pragma once
// The trial attachment (sql::AttachTrialRun) waited for on a thread of the program while the event thread
// goes on, so that the window paints, counts the seconds and takes Esc meanwhile. The wait counts as the
// program's loading ("wait idle" waits for it). Program::Close stops it with the other threads, the child
// killed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sql/connection.h"

namespace tv::program {

class Program;

class AttachWait {
 public:
  // Event thread: the whole seconds waited so far, once a second.
  using Waited = std::function<void(long seconds)>;
  // Event thread: the end; the words for the connection panel when the trial still waited at its limit.
  using Done = std::function<void(std::optional<std::string> problem)>;

  // Starts the trial (AttachTrialInUse's program and limit) on the local databases among `databases`.
  // Without one to wait for (nothing local, no engine files in use, no trial program) nothing is started and
  // nullptr is returned: the caller goes on at once.
  static std::shared_ptr<AttachWait> Start(Program& program, const std::vector<std::string>& databases,
                                           const sql::Credentials& credentials, Waited waited, Done done);

  // Event thread: the wait is given up: the child is killed, and neither Waited nor Done comes any more.
  void GiveUp();
  bool GivenUp() const;

  struct State;
  explicit AttachWait(std::shared_ptr<State> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tv::program
