#include "program/print_thread.h"

#include <iostream>
#include <optional>

#include "program/exception_report.h"
#include "program/lost_connection.h"
#include "program/notice_size.h"
#include "platform/office/office_error.h"
#include "program/program.h"
#include "platform/form/program_clock.h"
#include "platform/os/full_disk.h"
#include "platform/form/thread_set.h"
#include "platform/text/text.h"

namespace tv::program {
namespace {

constexpr std::string_view kBusyMark = "f";

void Mark(std::string& code) { code = std::string(kBusyMark) + code; }

void Unmark(std::string& code) {
  if (!code.empty()) code.erase(0, 1);
}

}  // namespace

bool print::Busy() const {
  return in_job_ || !p_.g.focusPr.Empty() || p_.jobs.Waiting() > 0 || !p_.g.mes.Empty();
}

void print::Execute(std::stop_token stop) {
  {
    std::lock_guard lock(queue_mutex_);
    stop_ = stop;
  }
  while (tv::form::SleepFor(stop, timings_.poll)) {
    // A code handed over after this test waits for the next turn, even when the hand-over marks it first.
    const bool job = !p_.g.focusPr.Empty();
    if (job) StartJob();
    // A job is one action: a lost connection is told once, by its failure when that names it.
    p_.lost.RunAction([&] {
      try {
        ShowMessage(stop);
        if (job) p_.jobs.Dispatch(p_.g.focusPr.Get());
      } catch (const office::OfficeError& e) {
        // A document's failure is written for the operator: the message alone, no class name.
        ReleaseSpreadsheet();
        Tell("1" + std::string(e.what()));
      } catch (...) {
        ReleaseSpreadsheet();
        Tell("1" + ExceptionReport(std::current_exception()));
      }
    });
    if (job) EndJob();
  }
}

void print::Tell(const std::string& message) {
  if (!p_.lost.MayTell(message)) return;
  // The lost connection is spoken as its notice is; the job's words stay on the notice panel.
  if (NamesLostConnection(message)) p_.Speak(kNoConnection);
  p_.g.mes = message;
}

void print::StartJob() {
  in_job_ = true;
  MarkRunning();
}

void print::ShowPending() { MarkRunning(); }

void print::MarkRunning() {
  std::lock_guard lock(marks_mutex_);
  bool marked = false;
  p_.g.focusPr.Update([&marked](std::string& code) {
    if (code.empty() || code.starts_with(kBusyMark)) return;
    Mark(code);
    marked = true;
  });
  if (marked) ShowBusy(true);
}

void print::ShowBusy(bool busy) {
  p_.g.focus.Update(busy ? Mark : Unmark);
  p_.g.focKart.Update(busy ? Mark : Unmark);
  TForm1& f = p_.form;
  // A job's last progress text leaves with its end, so the status line never shows one that has ended.
  auto show = [&f, busy] {
    f.stop.SetVisible(busy);
    f.lstop.SetText(busy ? std::string(kPreparingPrint) : std::string());
  };
  // On the event thread (after a hand-over) the picture shows at once; the worker posts it, in order with
  // the status texts its job posts after it.
  if (busy && p_.loop.InEventThread()) {
    show();
  } else {
    p_.loop.Post(show);
  }
}

void print::QueueMessage(std::string message) {
  std::lock_guard lock(queue_mutex_);
  queued_.push_back(std::move(message));
}

void print::TakeQueuedMessage() {
  if (tv::form::ProgramClock::Instance().Now() <= notice_deadline_) return;
  std::lock_guard lock(queue_mutex_);
  if (queued_.empty()) return;
  p_.g.mes.Update([this](std::string& current) {
    if (!current.empty()) return;  // a newer message came first; the queue waits for its turn
    current = std::move(queued_.front());
    queued_.pop_front();
  });
}

void print::Withdraw(const std::string& message) {
  std::lock_guard lock(queue_mutex_);
  p_.g.mes.Update([&message](std::string& current) {
    if (current == message) current.clear();
  });
  if (taken_seq_ == withdrawn_seq_ || taken_ != message) return;
  withdrawn_seq_ = taken_seq_;
  p_.form.Imes2.Hide();
}

bool print::Withdrawn(std::uint64_t seq) const {
  std::lock_guard lock(queue_mutex_);
  return seq <= withdrawn_seq_;
}

void print::ShowMessage(std::stop_token stop) {
  TForm1& f = p_.form;
  TakeQueuedMessage();
  std::string message;
  std::uint64_t seq = 0;
  {
    // Taken under the lock that Withdraw holds: a message is either withdrawn before it is taken, or
    // known as taken when it is withdrawn.
    std::lock_guard lock(queue_mutex_);
    message = p_.g.mes.Get();
    if (!message.empty()) {
      seq = ++taken_seq_;
      taken_ = message;
    }
  }
  if (message.empty()) {
    if (tv::form::ProgramClock::Instance().Now() > notice_deadline_) p_.loop.Post([&f] { f.Imes2.Hide(); });
    return;
  }
  std::string text = text::Substr(message, 1);
  // A full disk is told as such; what the engine or the office suite said goes to the log.
  if (std::optional<std::string> full = os::FullDiskMessage(text)) {
    std::cerr << "full disk: " << text << '\n';
    text = std::move(*full);
  }
  std::string shown = std::string(kAttention) + "\n" + text;
  // The panel goes off for the blink, so that a message replacing a shown one is noticed.
  p_.loop.Post([this, &f, seq, shown = std::move(shown)] {
    if (Withdrawn(seq)) return;
    f.Imes2.Hide();
    f.labmes2.SetText(shown);
    FitNotice(f);
  });
  notice_deadline_ = tv::form::ProgramClock::Instance().Now() + timings_.notice;
  tv::form::SleepFor(stop, timings_.blink);
  p_.loop.Post([this, &f, seq] {
    if (!Withdrawn(seq)) f.Imes2.Show();
  });
  // A message posted during the blink is not lost: it stays for the next turn.
  p_.g.mes.Update([&message](std::string& current) {
    if (current == message) current.clear();
  });
}

void print::EndJob() {
  {
    std::lock_guard lock(marks_mutex_);
    if (p_.g.focusPr.StartsWith(kBusyMark)) {
      ShowBusy(false);
      p_.g.focusPr.Clear();
    }
  }
  p_.jobs.TakeWaiting();
  in_job_ = false;
}

void print::ReleaseSpreadsheet() {
  try {
    p_.documents.CloseSpreadsheet();
  } catch (...) {
    // Whatever state the document was left in, the worker goes on without it.
  }
}

}  // namespace tv::program
