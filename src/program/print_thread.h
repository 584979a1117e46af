#pragma once
// The document and batch worker `print`: one thread for the whole run (a thread of Program::threads,
// stopped and joined at closing). Each turn it sleeps, shows a posted message (mes) on the notice panel,
// and runs the job whose code a producer handed over in focusPr (Program::jobs), one job at a time:
//
//   pending   focusPr = "34"                       (Jobs::HandOver; a later code waits, never replaces it)
//   running   focusPr = "f34", focus and focKart marked with "f", the wait picture `stop` shown; marked on
//             the event thread right after the key that handed the job over (so the operator sees at once
//             that it runs), or by the worker when it takes the code first
//   ended     marks removed, `stop` hidden, lstop reset, focusPr empty, the next waiting code moved in
//
// The message ticker: a new message hides the panel, sets labmes2 to "Внимание!" + line feed + the text
// without its kind digit, shows the panel again after the blink and keeps it up for the notice time;
// the newest message wins. Queued messages (the later notes of one piece of work) follow in turn, each
// once the message before it has had its notice time. While a job runs the ticker does not turn, so its
// messages are shown after it.
//
// The guard: an exception that escapes a job releases the spreadsheet of the document being built and
// posts "1Exception: " + class + CR + "Exception.Message: " + message; the end step runs once either way
// and the worker polls on. Every control write of the frame is posted to the event thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>

namespace tv::program {

class Program;

inline constexpr std::string_view kPreparingPrint = "Подготовка печати..";
inline constexpr std::string_view kAttention = "Внимание!";

// The worker's intervals; tests shorten them.
struct WorkerTimings {
  std::chrono::milliseconds poll{300};
  std::chrono::milliseconds notice{15000};
  std::chrono::milliseconds blink{200};
};

class print {
 public:
  explicit print(Program& program) : p_(program) {}
  print(const print&) = delete;
  print& operator=(const print&) = delete;

  // Before the thread starts.
  void SetTimings(WorkerTimings timings) { timings_ = timings; }
  const WorkerTimings& Timings() const { return timings_; }

  // The run routine: turns until stop is requested.
  void Execute(std::stop_token stop);

  // A job is pending, running or waiting, or a message waits to be shown (what "wait idle" waits for;
  // queued messages, which wait for the notice time, are not counted).
  bool Busy() const;

  // A message (kind digit first) shown after those queued before it, once the message on the panel has
  // had its notice time.
  void QueueMessage(std::string message);

  // Event thread, after a hand-over: the marks and the wait picture of the job handed over, unless the
  // worker has set them already or the job has ended meanwhile.
  void ShowPending();

  // A message taken back (a question answered or declined): it is never shown, or goes off the notice
  // panel when it is on it. Event thread.
  void Withdraw(const std::string& message);

  // Asked to stop when the program closes: a job that waits (between requests to a service) waits on it.
  std::stop_token StopToken() const {
    std::lock_guard lock(queue_mutex_);
    return stop_;
  }

 private:
  using Clock = std::chrono::steady_clock;
  void StartJob();
  // A job's failure into mes, unless its action told the lost connection it names already.
  void Tell(const std::string& message);
  // The busy marks on focus and focKart, and the wait picture with its status line.
  void ShowBusy(bool busy);
  // Marks a pending code as running, with its busy marks; once, by whichever comes first.
  void MarkRunning();
  void ShowMessage(std::stop_token stop);
  void EndJob();
  void ReleaseSpreadsheet();
  void TakeQueuedMessage();
  // The message taken as `seq` has been withdrawn since.
  bool Withdrawn(std::uint64_t seq) const;

  Program& p_;
  WorkerTimings timings_;
  std::atomic<bool> in_job_{false};
  // Held from reading focusPr's mark to setting or clearing the busy marks, so that a hand-over's marks
  // never come after the end of the job they were for.
  std::mutex marks_mutex_;
  // Until the first message, every idle turn is past the deadline.
  Clock::time_point notice_deadline_ = Clock::time_point::min();
  mutable std::mutex queue_mutex_;
  std::deque<std::string> queued_;
  // The message the ticker took last, counted, and the count of the last one withdrawn.
  std::string taken_;
  std::uint64_t taken_seq_ = 0;
  std::uint64_t withdrawn_seq_ = 0;
  std::stop_token stop_;
};

}  // namespace tv::program
