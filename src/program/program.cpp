/*
 * Builds and ends the running program. The constructor ties the document output to the globals, to
 * the form height read on the event thread, and to the worker's message queue. Create takes the
 * single-instance mark, sets the exception sinks, starts the first connection wait, the voice and
 * the print worker, then lays out the form and hooks its events. Close runs once and tears down in
 * a fixed order. Operator messages reach mes, the board memo Memo1 and the worker's queue through
 * Refuse, PostNotes, ToBoard and AppException.
 */
#include "program/program.h"

#include "program/connection_panel.h"
#include "program/connection_settings.h"
#include "program/connecting_screen.h"
#include "program/exception_report.h"
#include "program/key_legend.h"
#include "program/lost_connection.h"
#include "program/program_folder.h"
#include "program/screen_layout.h"
#include "program/start_fields.h"
#include "platform/office/office_services.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::program {
namespace {

constexpr std::string_view kVersion = "TARVELON 11.17 FB 3.0";

std::string Today() { return os::FormatShortDate(os::Today()); }

}  // namespace

// The form height is read through loop.Invoke, so the document output gets it from the event
// thread whichever thread asks. Its notes join the worker's queue as kind "1" messages.
Program::Program(std::filesystem::path folder, std::unique_ptr<speech::Voice> voice)
    : voi(std::move(voice)),
      documents(
          program::DocumentOutputSetup{
              folder, ExecutableFolder(), [this] { return g.rejimprint.load(); },
              [this] { return loop.Invoke([this] { return static_cast<int>(form.Height()); }); }, {}, {},
              [this](const std::string& text) { pr.QueueMessage("1" + text); }},
          office::DefaultOfficeServices()),
      folder_(std::move(folder)) {}

Program::~Program() { Close(); }

bool Program::Create() {
  if (!instance_folder_.empty()) {
    instance_ = std::make_unique<os::SingleInstance>(os::kInstanceName, instance_folder_);
    // A second copy returns here, before any handler, voice or thread exists.
    if (!instance_->IsFirst()) return false;
  }

  loop.SetExceptionHandler([this](std::exception_ptr e) { AppException(e); });
  threads.SetExceptionHandler([this](const std::string&, std::exception_ptr e) {
    // A thread's own failure reaches the operator through the event thread, like any other.
    loop.Post([this, e] { AppException(e); });
  });

  AttachLostConnectionNotices(*this);
  AttachConnectionPanel(*this);
  // The start fields' exit handling is attached only when no part has already set a key handler on
  // Edit23 or Edit1.
  if (!form.Edit23.OnKeyDown && !form.Edit1.OnKeyDown) AttachStartFieldsExit(*this);
  start_wait_ = ConnectAtStart(
      *this, [this](long seconds) { ShowStartWaited(form, seconds); },
      [this](std::optional<std::string> reason) { EndConnecting(reason); });
  // A null wait from ConnectAtStart means nothing is held on the screen.
  if (start_wait_) HoldStartWait();

  if (!voi && make_voice_) voi = make_voice_();
  if (voi) speech::SetUpVoice(*voi);

  StartWorker();

  db.SMSCON.Close();
  ApplyScreenLayout(form);
  // The laid-out size is remembered so that OnShow lays out again only when the real screen size
  // differs.
  laid_out_w_ = form.ScreenWidth();
  laid_out_h_ = form.ScreenHeight();

  form.Info.SetText(KeyLegend());
  form.ImKart.Hide();
  form.Edit23.SetTextPrompt(Today());
  form.Label2.SetText(std::string(kVersion));
  loader.nachi = 0;
  loader.Plati = 0;
  loader.kart_ui = 0;
  loader.saldoi = 0;
  loader.countsi = 0;

  // The window learns the real screen size only when it exists, just before it shows the form.
  form.OnShow = [this] {
    if (form.ScreenWidth() != laid_out_w_ || form.ScreenHeight() != laid_out_h_) {
      ApplyScreenLayout(form);
      laid_out_w_ = form.ScreenWidth();
      laid_out_h_ = form.ScreenHeight();
    }
  };
  form.OnActivate = [this] { Activate(); };
  form.OnClose = [this] { FormClose(); };
  form.FloatAnimation2.OnFinish = [this](tv::form::Control&) { g.grafff = "2"; };
  return true;
}

void Program::HoldStartWait() {
  // Esc ends the program: the trial is killed at once rather than when the threads are stopped.
  ShowStartWait(form, [this] {
    if (start_wait_) start_wait_->GiveUp();
    form.Close();
  });
}

void Program::EndConnecting(const std::optional<std::string>& reason) {
  // Read before the reset: only a start that held a wait hands the keyboard back through Activate.
  const bool waited = start_wait_ != nullptr;
  start_wait_.reset();
  EndStartWait(form);
  if (reason) ShowConnectionPanel(*this, *reason);
  // The keyboard goes where the form's activation puts it when no wait held it.
  if (waited && form.Shown()) Activate();
}

void Program::StartWorker() {
  worker_busy = [this] { return pr.Busy(); };
  // After the key that handed the job over has been handled whole: its handler may still set focus.
  jobs.SetPendingHook([this] { loop.Post([this] { pr.ShowPending(); }); });
  threads.Start("print", [this](std::stop_token stop) { pr.Execute(stop); });
}

void Program::Activate() {
  // The pass panel is centred again on each activation, for the current form size.
  form.pass.SetX((form.Width() - form.pass.Width()) / 2);
  form.pass.SetY((form.Height() - form.pass.Height()) / 2);
  // While the start still waits, activation shows the wait again instead of moving the focus.
  if (start_wait_) {
    HoldStartWait();
    return;
  }
  // With a non-empty focus, the control saved in tmpp gets the focus back; with none saved, the
  // focus stays where it is.
  if (!g.focus.Empty()) {
    if (tmpp != nullptr) tmpp->SetFocus();
    return;
  }
  form.Edit23.SetText(Today());
  if (form.Image362.Visible()) {
    form.Edit128.SetFocus();
    form.Edit128.SelectAll();
  } else {
    form.Edit23.SetFocus();
  }
}

void Program::FormClose() {
  voice_released_ = true;
  StoreOpenTasks(*this);
}

void Program::Close() {
  // The destructor calls Close again, so it must run once only. The loop's pending work runs
  // before the loop closes. The threads are joined before the voice and the connections go, so no
  // thread still uses them.
  if (closed_) return;
  closed_ = true;
  form.Close();
  loop.RunPending();
  loop.Close();
  threads.StopAll();
  voi.reset();
  db.CloseAll();
}

void Program::Speak(std::string_view text) {
  if (voi && !voice_released_) voi->Speak(text);
}

void Program::Refuse(std::string_view text, std::string_view detail) {
  // When MayTell refuses, nothing is shown, spoken or posted. Refuse("A", "B") posts "1A\nB" in
  // mes; with an empty detail it posts "1A".
  if (!lost.MayTell(text)) return;
  form.Imes2.Show();
  Speak(text);
  form.Imes2.Hide();
  g.mes = "1" + std::string(text) + (detail.empty() ? "" : "\n" + std::string(detail));
}

namespace {

void AddLines(tv::form::Memo& memo, const std::string& text) {
  // The text splits at each '\n', so "a\n\nb" gives three lines with an empty middle one. A
  // trailing '\n' would add an empty last line, which ToBoard strips first.
  for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = text.find('\n', start);
    memo.AddLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
}

}  // namespace

void Program::ToBoard(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty()) return;
  // The text is captured by copy because the lambda may run later on the event thread.
  auto to_memo = [this, text] { AddLines(form.Memo1, text); };
  if (loop.InEventThread())
    to_memo();
  else
    loop.Post(to_memo);
}

void Program::PostNotes(const std::vector<std::string>& notes, size_t board_from) {
  if (notes.empty()) return;
  // Substr(…, 1) drops the kind digit. For notes {"1a","1b","1c"} with board_from 1, the board
  // gets "b" and "c", mes gets "1a", and "1b" and "1c" are queued in that order.
  for (size_t i = board_from; i < notes.size(); ++i) ToBoard(text::Substr(notes[i], 1));
  g.mes = notes.front();
  for (size_t i = 1; i < notes.size(); ++i) pr.QueueMessage(notes[i]);
}

void Program::AppException(std::exception_ptr error) {
  // The operator reads, hears and finds on the board the failure in Russian; a database's or a library's
  // own text goes to standard error.
  const std::string words = ExceptionMessage(error);
  // A lost-connection message that MayTell refuses reaches neither mes nor the board.
  if (!lost.MayTell(words)) return;
  g.mes = "1" + words;
  AddLines(form.Memo1, words);
}

}  // namespace tv::program
