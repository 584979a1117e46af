#include "app/end_on_exit.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/office/libreoffice.h"

namespace tv::app {
namespace {

std::atomic<program::Program*> guarded{nullptr};

// The status a broken display connection ends with.
constexpr int kLostDisplay = 1;

void CloseBeforeStatics() {
  program::Program* program = guarded.exchange(nullptr);
  if (program == nullptr || program->Closed()) return;
  EndAfterLostDisplay(*program);
}

}  // namespace

void EndAfterLostDisplay(program::Program& program) {
  guarded.store(nullptr);
  program.Close();
  // The spreadsheet converter is a process of its own with a profile folder in the temporary folder; the
  // statics that would shut it down are left alone below, so it is shut down here, once no job uses it.
  office::LibreOffice::Shared().Stop();
  std::fflush(nullptr);
  // The statics and the windowing library's own handlers are left as they are: the threads that used them
  // have ended, and nothing is gained by tearing down a library whose display is gone.
  _exit(kLostDisplay);
}

EndWholeOnExit::EndWholeOnExit(program::Program& program) {
  static std::once_flag registered;
  // atexit handlers run before the destructors of statics made earlier: the clock still stands.
  std::call_once(registered, [] { std::atexit(CloseBeforeStatics); });
  guarded.store(&program);
}

EndWholeOnExit::~EndWholeOnExit() { guarded.store(nullptr); }

}  // namespace tv::app
