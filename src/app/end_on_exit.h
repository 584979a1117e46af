#pragma once
// When the display goes away (an X server restarted, a remote desktop cut off), the windowing library
// calls exit() from inside its event loop. exit() would then destroy the static objects (the program clock
// among them) while the worker, clock, SMS, print and speech threads still wait on them, and hang there.
// While a guard lives, an exit() the program did not ask for first closes the program as closing the
// window does (threads stopped and joined, connections closed) and then ends the process at once; the
// one-copy lock goes with the process.

#include "program/program.h"

namespace tv::app {

// Closes the program as closing the window does (threads stopped and joined, connections closed), shuts
// the spreadsheet converter down with its profile folder, and ends the process at once, leaving the
// statics alone; for a display that has gone away.
[[noreturn]] void EndAfterLostDisplay(program::Program& program);

class EndWholeOnExit {
 public:
  // Made after the program's form was created (its statics exist by then, so they outlive the guard's
  // handler), in the scope that keeps the program.
  explicit EndWholeOnExit(program::Program& program);
  ~EndWholeOnExit();
  EndWholeOnExit(const EndWholeOnExit&) = delete;
  EndWholeOnExit& operator=(const EndWholeOnExit&) = delete;
};

}  // namespace tv::app
