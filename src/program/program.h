#pragma once
// The running program: the event loop, the globals, the form, the database connections, the voice and the
// background threads, with form creation (Create) and the end of the run (Close). The window and the
// headless driver both run it the same way:
//
//   Program program(folder, voice);   // or no voice, and program.MakeVoiceWith(factory)
//   program.UseInstanceLock(tv::os::SingleInstance::DefaultFolder());   // the window's program only
//   InstallParts(program);   // every subsystem attaches its handlers
//   if (!program.Create()) return 0;   // form creation; false: another copy runs, end silently
//   ... the window (or the driver) calls form.Show() and form.Activate() and runs the loop ...
//   program.Close();         // as closing the window: FormClose, then every thread is stopped and joined
//
// Threads that run for the whole program start through `threads` (they get a stop token); Close stops and
// joins them before anything they use is destroyed.

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/attach_wait.h"
#include "program/board_notes.h"
#include "program/globals.h"
#include "program/jobs.h"
#include "program/lost_connection.h"
#include "program/main_form.h"
#include "program/print_thread.h"
#include "data/conn_file.h"
#include "data/connections.h"
#include "data/month_loader.h"
#include "data/statement_runner.h"
#include "data/tables.h"
#include "platform/form/event_loop.h"
#include "platform/form/thread_set.h"
#include "platform/os/single_instance.h"
#include "platform/speech/voice.h"
#include "program/document_output.h"

namespace tv::program {

class Program {
 public:
  // folder: the program folder (databases, settings, templates). voice: the speech object (voi).
  Program(std::filesystem::path folder, std::unique_ptr<speech::Voice> voice);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // Form creation marks the running copy with a lock in this folder (the window's program passes the
  // user's runtime folder). Without it no mark is taken, so drivers and tests run side by side.
  void UseInstanceLock(std::filesystem::path folder) { instance_folder_ = std::move(folder); }
  // Without a voice given to the constructor, form creation makes one with this (after the single-instance
  // mark, so that a second copy never opens the sound device).
  void MakeVoiceWith(std::function<std::unique_ptr<speech::Voice>()> make) { make_voice_ = std::move(make); }

  // Form creation, in this order: the single-instance mark, the exception sink, conn.txt with a test
  // connection (else the connection panel), the voice, the worker thread, the screen layout, the key
  // legend, the version line and the loader flags. Handlers attached before it are in place when the form
  // first shows. False when another copy of the program runs: nothing else was done, and the caller ends
  // without showing anything.
  bool Create();
  // The end of the run, as closing the window: the form's close event (unless the form closed itself),
  // the loop ends, the threads are stopped and joined, the voice is released, the connections close.
  void Close();
  bool Closed() const { return closed_; }
  // Whether the start still waits for its first attachment to the database (the login comes after it).
  bool Connecting() const { return start_wait_ != nullptr; }

  // Speaks a text asynchronously; nothing happens once the form has closed (the voice is released).
  void Speak(std::string_view text);
  // A refusal told the one way: the notice panel Imes2 shown, the text spoken, Imes2 hidden again, and
  // "1" + text posted in mes, with the detail (a database's own text) on a line beneath when given.
  // Event thread.
  void Refuse(std::string_view text, std::string_view detail = {});
  // A question told through Refuse taken back once answered or declined: it leaves the notice panel, or is
  // never shown there. Event thread.
  void Withdraw(std::string_view text) { pr.Withdraw("1" + std::string(text)); }
  // The notes of one piece of work for the operator, kind digit first: each from `board_from` on goes into
  // the message board memo Memo1 at once (those before it are on the board already), the first into mes,
  // the others onto the notice panel in turn. Any thread.
  void PostNotes(const std::vector<std::string>& notes, size_t board_from = 0);
  // Lines into the message board memo Memo1 (without a kind digit), after those posted before. Any thread.
  void ToBoard(std::string text);
  // The exception sink: "1" + the message into mes, the message as lines of the message board. A
  // database error reads with a Russian first line and the database's text beneath.
  void AppException(std::exception_ptr error);

  // Whether the worker holds a job or a message to show (set when the worker starts; "wait idle" waits
  // while it is true).
  std::function<bool()> worker_busy;
  // The account number a message-board row carries: a change to that account made elsewhere. The card
  // index draws an open card of it anew from the database. Event thread.
  std::function<void(const std::string& account)> account_announced;
  // The login's threads that are still loading (the account and reference-book loaders until the main
  // menu is on, the open-tasks counter, the message-board feed until its first look at the board) and the
  // requests whose answer a panel waits for (the SMS gateway's balance): "wait idle" waits for them too,
  // but not for the clock and the feed, which run for the whole program.
  std::atomic<int> loading{0};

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
  // parconn: the lines of conn.txt, read at form creation and written back by the connection panel, the
  // receipt-blanks panel and form closing. Event thread.
  data::ConnFile parconn;
  // The control that had the focus when the window was minimised (F1); activation gives it back.
  tv::form::Control* tmpp = nullptr;
  // The card notes the board holds already.
  BoardNotes boarded_notes;
  // The document being built (Ap) with the output step that documents share.
  program::DocumentOutput documents;
  // The document and batch worker; its thread starts at form creation.
  print pr{*this};
  // A lost connection told once per key press, and once per attachment elsewhere.
  LostConnectionNotices lost{*this};
  // Last, so that its threads are joined before the members above are destroyed.
  tv::form::ThreadSet threads;

 private:
  void Activate();
  // The start's wait for its first attachment, while it runs: held on the screen, and ended with the
  // connection panel's reason or none.
  void HoldStartWait();
  void EndConnecting(const std::optional<std::string>& reason);
  void FormClose();
  void StartWorker();
  std::filesystem::path folder_;
  std::filesystem::path instance_folder_;
  std::unique_ptr<os::SingleInstance> instance_;
  std::function<std::unique_ptr<speech::Voice>()> make_voice_;
  std::shared_ptr<AttachWait> start_wait_;
  std::atomic<bool> voice_released_{false};
  int laid_out_w_ = 0;
  int laid_out_h_ = 0;
  bool closed_ = false;
};

}  // namespace tv::program
