#pragma once
// The running program: the event loop, the globals, the form, the database connections, the voice and the
// background threads, with form creation (Create) and the end of the run (Close). The window and the
// headless driver both run it the same way:
//
//   Program program(folder, voice);
//   InstallParts(program);   // every subsystem attaches its handlers
//   program.Create();        // form creation: settings, connections, screen layout
//   ... the window (or the driver) calls form.Show() and form.Activate() and runs the loop ...
//   program.Close();         // as closing the window: FormClose, then every thread is stopped and joined
//
// Threads that run for the whole program start through `threads` (they get a stop token); Close stops and
// joins them before anything they use is destroyed.

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "app/globals.h"
#include "app/jobs.h"
#include "app/main_form.h"
#include "data/connections.h"
#include "data/month_loader.h"
#include "data/statement_runner.h"
#include "data/tables.h"
#include "platform/form/event_loop.h"
#include "platform/form/thread_set.h"
#include "platform/speech/voice.h"

namespace tv::app {

class Program {
 public:
  // folder: the program folder (databases, settings, templates). voice: the speech object (voi).
  Program(std::filesystem::path folder, std::unique_ptr<speech::Voice> voice);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // Form creation. Handlers attached before it are in place when the form first shows.
  void Create();
  // The end of the run, as closing the window: the form's close event (unless the form closed itself),
  // the loop ends, the threads are stopped and joined, the voice is released, the connections close.
  void Close();
  bool Closed() const { return closed_; }

  // Speaks a text asynchronously; nothing happens once the voice is released.
  void Speak(std::string_view text);
  // The exception sink: "1" + the message into mes, the message as a line of the message board.
  void AppException(std::exception_ptr error);

  // Whether the worker holds a job (set by the worker; "wait idle" waits while it is true).
  std::function<bool()> worker_busy;

  tv::form::EventLoop loop;
  Globals g;
  TForm1 form{loop};
  data::Connections db;
  // The in-memory tables of the main form, the statement runners (ExecSQL, SExecSQL) and bazLo.
  data::Tables tables;
  data::StatementRunner runner{db, tables.PERIODMemTable};
  data::MonthLoader loader{db, tables};
  // The worker's job codes: producers call jobs.HandOver("23"); subsystems register their jobs.
  Jobs jobs{g.focusPr};
  std::unique_ptr<speech::Voice> voi;
  // Last, so that its threads are joined before the members above are destroyed.
  tv::form::ThreadSet threads;

 private:
  void Activate();
  std::filesystem::path folder_;
  int laid_out_w_ = 0;
  int laid_out_h_ = 0;
  bool closed_ = false;
};

// Attaches every subsystem's handlers to the program (main/install_parts.cpp, linked into the executables).
void InstallParts(Program& program);

}  // namespace tv::app
